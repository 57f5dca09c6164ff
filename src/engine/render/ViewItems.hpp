#pragma once
// What one frame of the 3D view draws, worked out without GL: the meshes in
// view as items, sorted and grouped into instanced batches, and the point
// lights each batch takes.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <iterator>
#include <vector>

#include "engine/render/MeshInstance.hpp"
#include "engine/render/MeshShapes.hpp"
#include "engine/render/Shaders.hpp"
#include "engine/render/SightFade.hpp"

namespace sc {

struct GlTexture;

/// Why an object is left out of the 3D view this frame (one per object, scene order).
enum class Skip : uint8_t {
  None,          // drawn
  Hidden,        // not shown: neither it nor its lights and lines
  HiddenFigure,  // part of a switched-off figure: its lights and lines stay, its meshes go
};

/// One MeshView in view.
struct ViewItem {
  ShapeKind shape = ShapeKind::Box;
  int lod = 0;  // detail level of round shapes (0 the finest)
  const GlTexture* tex = nullptr;
  const GlTexture* detail = nullptr;
  bool mirrored = false;
  float depth = 0;  // along the view, scene units
  glm::vec3 centre{0};
  float radius = 0;  // of its bounding sphere, scene units
  MeshInstance inst{};
  bool hidden = false;  // behind the boxes in front of it (OcclusionGrid): batched, then left out
};

/// A run of items drawn in one instanced call.
struct ViewBatch {
  ShapeKind shape;
  int lod;
  const GlTexture* tex;
  const GlTexture* detail;
  bool mirrored;
  size_t first, count;  // instances, in the frame's upload
  glm::vec3 lo, hi;     // bounds of the instances
  int programme = 0;    // which programme draws it (any number that tells them apart)
};

/// A point light in view.
struct ViewLight {
  glm::vec3 pos;
  float range;
  glm::vec3 color;
  float score;  // nearest first: distance to its reach, scene units
  bool merged;  // lights the merged still meshes already: only its glow is drawn
};

/// The point lights one draw takes, as the mesh programme's uniforms want them.
struct LightSet {
  static constexpr int kSlots = shaders::kMaxPointLights;
  int count = 0;          // lights used
  int variant = 0;        // index into kLightVariants of the programme that holds them
  float pos[kSlots * 4];  // relative to the camera, then 1 / range²
  float col[kSlots * 4];
};

/// Point-light slots of the mesh programmes, fewest first. The lit programme takes the count
/// (0 to its slots) as a uniform: one programme per count would cost the GL memory for every one
/// it links (each about a megabyte with its code for each drawing state).
inline constexpr int kLightVariants[] = {shaders::kMaxPointLights};
inline constexpr int kLightVariantCount = static_cast<int>(std::size(kLightVariants));

/// Detail level of a round shape whose radius on screen is `onScreenPx` pixels (0 the finest).
int detailLevel(float onScreenPx);
/// Sorts opaque items into batch order (front to back inside one) and transparent ones back to front.
void sortItems(std::vector<ViewItem>& opaque, std::vector<ViewItem>& clear);
/// Appends `items` (sorted) to `instances` and their batches to `batches`; returns how many batches it added.
size_t collectBatches(const std::vector<ViewItem>& items, std::vector<MeshInstance>& instances,
                      std::vector<ViewBatch>& batches);
/// What the batching phases know of each instance, beside the instances as collectBatches
/// appended them.
struct InstanceNote {
  float depth;   // along the view, scene units
  float radius;  // of its bounding sphere, scene units
  bool hidden;   // behind the boxes in front of it
};
/// Distances from the camera (along the view) at which the opaque batches are cut, nearest first.
inline constexpr float kDepthSlices[] = {15, 40, 100};
/// Cuts each opaque batch (its instances front to back, as collectBatches leaves them) where its
/// instances cross a distance of kDepthSlices, and orders the parts so that the opaque meshes
/// are drawn roughly front to back, each writing its depth for the next: the parts of the
/// nearest slice first, inside a slice the smaller (by the mean radius of their instances)
/// before the larger, and flat shapes (planes, which lie on or against the rest) after all
/// others. Each part keeps its batch's entry of `lights`,
/// so that every surface takes the same lights as when its batch was whole; the transparent
/// batches (after the first `opaqueBatches`) stay at the end in their order.
void sliceBatches(const std::vector<InstanceNote>& notes, std::vector<ViewBatch>& batches,
                  std::vector<LightSet>& lights, size_t& opaqueBatches);
/// The instances of the visible items of `batches`, in batch order, into `out`; each batch keeps
/// its place and its entry of `lights`, and those left empty go (`opaqueBatches`, how many of
/// the batches are opaque, follows).
void dropHidden(const std::vector<InstanceNote>& notes, const std::vector<MeshInstance>& instances,
                std::vector<MeshInstance>& out, std::vector<ViewBatch>& batches,
                std::vector<LightSet>& lights, size_t& opaqueBatches);
/// The nearest lights of `points` (sorted by score) that reach the box [lo, hi], leaving out
/// merged ones, at most kSlots; unused slots of the chosen programme add nothing.
LightSet lightsFor(const std::vector<ViewLight>& points, glm::vec3 lo, glm::vec3 hi, glm::vec3 camPos);

}  // namespace sc

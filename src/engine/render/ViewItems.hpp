#pragma once
// What one frame of the 3D view draws, worked out without GL: the meshes in
// view as items, sorted and grouped into instanced batches, and the point
// lights each batch takes.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <iterator>
#include <vector>

#include "engine/render/MeshBuffers.hpp"
#include "engine/render/SightFade.hpp"
#include "engine/render/Shaders.hpp"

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
/// as a uniform: one programme per count would cost the GL memory for every one it links.
inline constexpr int kLightVariants[] = {0, shaders::kMaxPointLights};
inline constexpr int kLightVariantCount = static_cast<int>(std::size(kLightVariants));

/// Detail level of a round shape whose radius on screen is `onScreenPx` pixels (0 the finest).
int detailLevel(float onScreenPx);
/// Sorts opaque items into batch order (front to back inside one) and transparent ones back to front.
void sortItems(std::vector<ViewItem>& opaque, std::vector<ViewItem>& clear);
/// Appends `items` (sorted) to `instances` and their batches to `batches`; returns how many batches it added.
size_t collectBatches(const std::vector<ViewItem>& items, std::vector<MeshInstance>& instances,
                      std::vector<ViewBatch>& batches);
/// The nearest lights of `points` (sorted by score) that reach the box [lo, hi], leaving out
/// merged ones, at most kSlots; unused slots of the chosen programme add nothing.
LightSet lightsFor(const std::vector<ViewLight>& points, glm::vec3 lo, glm::vec3 hi, glm::vec3 camPos);

}  // namespace sc

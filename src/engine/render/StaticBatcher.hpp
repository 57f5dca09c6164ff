#pragma once
// The still part of the town merged into a few large meshes per area and
// material, with the light of the still point lights worked out once per
// vertex: a frame then draws a handful of meshes per area instead of every
// part, and pays per pixel only for the lights that move. No GL here.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/MeshShapes.hpp"

namespace sc {

/// One still MeshView as the batcher takes it: the unit shape placed in the world.
struct StaticPart {
  ShapeKind shape = ShapeKind::Box;
  int lod = 0;               // detail level of round shapes (kRoundDetail index)
  glm::mat4 model{1};        // unit shape to world
  glm::mat3 normal{1};       // its normals to world
  glm::vec4 color{1};        // rgba, tint included
  glm::vec4 uv{0, 0, 1, 0};  // offset x, offset y, repeat, emissive (0/1)
  glm::vec4 detailUv{0, 0, 1, 0};
  const void* texture = nullptr;  // keys of the batches: parts of one texture pair share meshes
  const void* detail = nullptr;
  bool mirrored = false;  // the model matrix turns it inside out: triangles are flipped
  bool twoSided = false;  // drawn without face culling (planes)
  bool small = false;     // left out of what is drawn far away
};

/// A point light that does not move.
struct StaticLight {
  glm::vec3 pos{0};
  float range = 10;
  glm::vec3 color{1};  // times intensity
};

/// Vertex of a merged mesh, in world space.
struct BakedVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  float detailUv[2];
  float color[4];
  float light[4];  // rgb: the still point lights' light here; w: 1 lit, 0 emissive
};

/// One merged mesh: the parts of one area and one texture pair, near detail or not.
struct BakedMesh {
  int cellX = 0, cellZ = 0;
  const void* texture = nullptr;
  const void* detail = nullptr;
  bool twoSided = false;
  bool nearOnly = false;  // small parts: drawn only within the near distance
  std::vector<BakedVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
  glm::vec3 lo{0}, hi{0};         // bounds of the vertices
};

class StaticBatcher {
 public:
  /// `cellSize`: side of the square areas (scene units) that are culled as one.
  explicit StaticBatcher(float cellSize = 128) : cellSize_(cellSize) {}

  /// Merges `parts` into meshes per area and texture pair, lit by `lights` per vertex; large
  /// triangles are cut where a light reaches them so that its pool keeps its shape.
  std::vector<BakedMesh> bake(const std::vector<StaticPart>& parts,
                              const std::vector<StaticLight>& lights) const;

  /// Light of `light` on a surface at `pos` facing `normal` (unit), as the mesh programme shades it.
  static glm::vec3 lightAt(glm::vec3 pos, glm::vec3 normal, const StaticLight& light);

 private:
  float cellSize_;
};

}  // namespace sc

#pragma once
// One MeshView as the 3D view draws it: its unit shape, textures and the
// per-instance data, from the object's world matrix and its material.

#include <glm/glm.hpp>

#include "engine/render/MeshBuffers.hpp"

namespace sc {

class MeshView;
class TextureCache;
struct GlTexture;

struct MeshItem {
  ShapeKind shape = ShapeKind::Box;
  const GlTexture* tex = nullptr;     // the white texture when it has none
  const GlTexture* detail = nullptr;  // second texture, or null
  bool mirrored = false;              // the model matrix turns it inside out
  bool transparent = false;           // drawn blended, after the opaque meshes
  bool overlay = false;               // drawn after the world, over it (its material's overlay)
  glm::vec3 centre{0};
  float radius = 0;  // of its bounding sphere, scene units
  MeshInstance inst{};
};

/// Bounding sphere of `mv` on an object whose world matrix is `world` (scene units).
void meshBounds(const MeshView& mv, const glm::mat4& world, glm::vec3& centre, float& radius);
/// The item of `mv` on an object whose world matrix is `world`.
MeshItem meshItem(const MeshView& mv, const glm::mat4& world, TextureCache& textures);

}  // namespace sc

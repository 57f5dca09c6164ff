/*
 * Turns one mesh, its object's world matrix and its material into what a draw needs: shape,
 * textures, drawing flags, bounding sphere and per-instance floats. meshItem takes the sphere from
 * meshBounds, which needs only the matrix and the size, so bounds can also be had without looking
 * up textures. A mesh without a material comes out light grey, on the white texture.
 */
#include "engine/render/MeshItem.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/TextureCache.hpp"
#include "platform/Asset.hpp"
#include "platform/MeshView.hpp"

namespace sc {

void meshBounds(const MeshView& mv, const glm::mat4& world, glm::vec3& centre, float& radius) {
  // The unit shape scaled by its size: columns of the model matrix without building it.
  glm::vec3 x = glm::vec3(world[0]) * mv.size.x, y = glm::vec3(world[1]) * mv.size.y,
            z = glm::vec3(world[2]) * mv.size.z;
  centre = glm::vec3(world[3]);
  // With perpendicular axes this is half the box's diagonal: size (1, 2, 2) under an identity
  // matrix gives 0.5 * sqrt(9) = 1.5.
  radius = 0.5f * std::sqrt(glm::dot(x, x) + glm::dot(y, y) + glm::dot(z, z));
}

MeshItem meshItem(const MeshView& mv, const glm::mat4& world, TextureCache& textures) {
  MeshItem it;
  glm::mat4 model = world * glm::scale(glm::mat4(1), mv.size);
  meshBounds(mv, world, it.centre, it.radius);
  it.shape = shapeFromName(mv.shape);
  const Material* m = mv.material;
  Color col = m ? m->color : Color{0.8f, 0.8f, 0.8f, 1};
  float alpha = col.a * (m ? m->alpha : 1);
  const Texture* main = m ? m->texture() : nullptr;
  it.tex = main ? &textures.get(main->generator) : &textures.white();
  Color tint = main ? main->tint : Color{};
  float repeat = main ? main->repeat : 1;
  Vec2 off = m ? m->mainTextureOffset() : Vec2(0, 0);
  Vec2 detailOff{0, 0};
  float detailRepeat = 1;
  // An item holds one detail texture: the first non-null one outside the main slot wins, and
  // without one `detail` stays null.
  if (m) {
    for (auto& [prop, tex] : m->textures()) {
      if (prop == Material::kMainTex || !tex) continue;
      it.detail = &textures.get(tex->generator);
      detailOff = m->textureOffset(prop);
      detailRepeat = tex->repeat;
      break;
    }
  }
  it.mirrored = glm::determinant(glm::mat3(model)) < 0;
  // Flat shapes have a zero size along one axis; their normals still need an inverse.
  glm::vec3 nonZero(mv.size.x == 0 ? 1 : mv.size.x, mv.size.y == 0 ? 1 : mv.size.y,
                    mv.size.z == 0 ? 1 : mv.size.z);
  glm::mat3 nm3(world * glm::scale(glm::mat4(1), nonZero));
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling; a
  // nearly singular matrix is used as it is, since inverting it would give huge or infinite
  // values.
  glm::mat3 normal = std::fabs(glm::determinant(nm3)) > 1e-12f ? glm::transpose(glm::inverse(nm3)) : nm3;
  std::copy_n(glm::value_ptr(model), 16, it.inst.model);
  std::copy_n(glm::value_ptr(normal), 9, it.inst.normal);
  const float c[4] = {col.r * tint.r, col.g * tint.g, col.b * tint.b, alpha * tint.a};
  std::copy_n(c, 4, it.inst.color);
  const float uv[4] = {off.x, off.y, repeat, (m && m->emissive) ? 1.0f : 0.0f};
  std::copy_n(uv, 4, it.inst.uv);
  const float dt[4] = {detailOff.x, detailOff.y, detailRepeat, 0};
  std::copy_n(dt, 4, it.inst.detail);
  it.transparent = alpha < 0.999f || it.tex->alpha;
  it.overlay = m && m->overlay;
  return it;
}

}  // namespace sc

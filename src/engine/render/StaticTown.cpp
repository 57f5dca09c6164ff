/*
 * Picks the scene's still objects, has StaticBatcher merge them and keeps the result in GL
 * buffers. update() runs once a frame: it waits for the scene to settle, then compares each held
 * object with the signature stored at the last bake. A difference marks the object in `moving_`,
 * and one new bake leaves it out. `held_`, `moving_` and `heldList_` go by scene order, so a
 * change of scene or object count resets them. Baking, releasing and drawing call GL and need its
 * context current.
 */
#include "engine/render/StaticTown.hpp"

#include <chrono>
#include <cstddef>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Animator.hpp"
#include "engine/render/MeshItem.hpp"
#include "engine/render/SceneIndex.hpp"
#include "engine/render/StaticBatcher.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/render/ViewItems.hpp"
#include "platform/Asset.hpp"
#include "platform/LightSource.hpp"
#include "platform/MeshView.hpp"
#include "platform/SceneObject.hpp"

namespace sc {

namespace {

// The first frames of a scene settle it (bodies come to rest, code places things): bake after them.
constexpr int kBakeOnFrame = 3;
// Parts under this radius (scene units) that do not glow are left out far away.
constexpr float kSmallRadius = 0.6f;

// Stores the pointer's bits in two floats so that it fits the signature; they are compared as
// bytes, never used as numbers.
void push(std::vector<float>& out, const void* p) {
  uint64_t bits = reinterpret_cast<uintptr_t>(p);
  float halves[2];
  std::memcpy(halves, &bits, sizeof halves);
  out.insert(out.end(), {halves[0], halves[1]});
}

}  // namespace

// The GL context must still be current here if meshes remain.
StaticTown::~StaticTown() { release(); }

// Frees the GPU side alone and leaves the lists be, because bake() calls this after it has filled
// them anew.
void StaticTown::release() {
  for (Mesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
}

void StaticTown::reset() {
  release();
  held_.clear();
  moving_.clear();
  heldList_.clear();
  signatures_.clear();
  frames_ = 0;
  bakes_ = 0;
}

void StaticTown::signature(const ObjectParts& p, const glm::mat4& world, std::vector<float>& out) {
  // Everything the merged meshes took from the object: where it is, its meshes and its lights.
  out.assign(glm::value_ptr(world), glm::value_ptr(world) + 16);
  for (const MeshView* mv : p.meshes) {
    const Material* m = mv->material;
    out.insert(out.end(), {mv->enabled() ? 1.0f : 0.0f, mv->size.x, mv->size.y, mv->size.z});
    // Pushed before the null test, so that gaining or losing a material shows as a difference.
    push(out, m);
    if (!m) continue;
    Vec2 off = m->mainTextureOffset();
    out.insert(out.end(), {m->color.r, m->color.g, m->color.b, m->color.a, m->alpha,
                           m->emissive ? 1.0f : 0.0f, off.x, off.y});
    push(out, m->texture());
  }
  for (const LightSource* l : p.lights)
    out.insert(out.end(),
               {l->enabled() ? 1.0f : 0.0f, l->color.r, l->color.g, l->color.b, l->intensity, l->range});
}

void StaticTown::update(const SceneIndex& index, const std::vector<glm::mat4>& world,
                        const std::vector<Skip>& skip, const Animator& poses, TextureCache& textures) {
  const auto& objs = index.objects();
  // Old indices may now mean other objects, so everything learned about them is dropped and the
  // wait for the third frame starts over.
  if (index.scene() != scene_ || objs.size() != count_) {
    reset();
    scene_ = index.scene();
    count_ = objs.size();
    moving_.assign(count_, 0);
    held_.assign(count_, 0);
  }
  if (!scene_) return;
  if (++frames_ < kBakeOnFrame) return;
  bool changed = frames_ == kBakeOnFrame;
  // Empty on the first bake's frame. Later all objects that changed in one frame are marked first
  // and share a single bake.
  for (size_t k = 0; k < heldList_.size(); ++k) {
    size_t i = heldList_[k];
    // Being hidden counts as a change too: once shown again, the object is drawn on its own until
    // the next reset.
    bool same = skip[i] == Skip::None;
    if (same) {
      signature(objs[i], world[i], scratch_);
      // Signatures differ in length with the number of meshes, lights and materials, so the sizes
      // must agree before the bytes are compared.
      same = scratch_.size() == signatures_[k].size() &&
             std::memcmp(scratch_.data(), signatures_[k].data(), scratch_.size() * sizeof(float)) == 0;
    }
    if (!same) {
      moving_[i] = 1;
      changed = true;
    }
  }
  if (changed) bake(index, world, skip, poses, textures);
}

void StaticTown::bake(const SceneIndex& index, const std::vector<glm::mat4>& world,
                      const std::vector<Skip>& skip, const Animator& poses, TextureCache& textures) {
  auto start = std::chrono::steady_clock::now();
  const auto& objs = index.objects();
  std::vector<uint8_t> still(objs.size(), 0);  // neither it nor an ancestor moves
  std::vector<StaticPart> parts;
  std::vector<StaticLight> lights;
  held_.assign(objs.size(), 0);
  heldList_.clear();
  signatures_.clear();
  for (size_t i = 0; i < objs.size(); ++i) {
    const ObjectParts& p = objs[i];
    // Reads the parent's entry, so parents must come before their children in the scene order;
    // otherwise it would still be 0 and the child would be left out.
    bool up = p.parent < 0 || still[static_cast<size_t>(p.parent)];
    still[i] = up && !moving_[i] && !p.figure && !p.rect && !poses.pose(p.object);
    // An object skipped now is not marked as moving, so its children can still be merged and a
    // later bake may take it in.
    if (!still[i] || skip[i] != Skip::None || (p.meshes.empty() && p.lights.empty())) continue;
    // Collected apart from `parts`, so that one transparent or overlay mesh can drop the whole
    // object, its lights included.
    std::vector<StaticPart> own;
    bool opaque = true;
    for (const MeshView* mv : p.meshes) {
      if (!mv->enabled()) continue;
      MeshItem it = meshItem(*mv, world[i], textures);
      if (it.transparent || it.overlay) {
        opaque = false;
        break;
      }
      // Round parts stay instanced: there they take fewer segments the smaller they are on screen.
      if (isRound(it.shape)) continue;
      StaticPart part;
      part.shape = it.shape;
      part.model = glm::make_mat4(it.inst.model);
      part.normal = glm::make_mat3(it.inst.normal);
      part.color = glm::make_vec4(it.inst.color);
      part.uv = glm::make_vec4(it.inst.uv);
      part.detailUv = glm::make_vec4(it.inst.detail);
      // White travels as a null key and becomes the white texture again after the merge.
      part.texture = it.tex == &textures.white() ? nullptr : it.tex;
      part.detail = it.detail;
      part.mirrored = it.mirrored;
      part.twoSided = it.shape == ShapeKind::Plane;
      part.small = it.radius < kSmallRadius && part.uv.w < 0.5f;
      own.push_back(part);
    }
    if (!opaque) continue;
    parts.insert(parts.end(), own.begin(), own.end());
    for (const LightSource* l : p.lights) {
      // The batcher lights by position and range, which does not suit a directional light.
      if (!l->enabled() || l->kind == "directional") continue;
      // lightAt() divides by the squared range, hence the floor of 0.1.
      lights.push_back({glm::vec3(world[i][3]), std::max(0.1f, l->range),
                        glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity});
    }
    // Held even if all its meshes are disabled: switching one on changes the signature and brings
    // a new bake.
    held_[i] = 1;
    heldList_.push_back(i);
    signatures_.emplace_back();
    signature(p, world[i], signatures_.back());
  }
  release();
  lights_ = lights.size();
  std::vector<BakedMesh> baked = StaticBatcher().bake(parts, lights);
  for (BakedMesh& b : baked) {
    Mesh m;
    m.texture = static_cast<const GlTexture*>(b.texture);
    if (!m.texture) m.texture = &textures.white();
    m.detail = static_cast<const GlTexture*>(b.detail);
    m.twoSided = b.twoSided;
    m.nearOnly = b.nearOnly;
    m.lo = b.lo;
    m.hi = b.hi;
    m.count = static_cast<GLsizei>(b.indices.size());
    glGenVertexArrays(1, &m.vao);
    // Bound before the buffers, because the vertex array records the attribute layout and the
    // index buffer set while it is bound.
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(BakedVertex)),
                 b.vertices.data(), GL_STATIC_DRAW);
    // 18 floats, 72 bytes. The locations below must agree with the inputs of the programme that
    // draws these meshes.
    const GLsizei stride = sizeof(BakedVertex);
    const struct {
      GLuint location;
      GLint size;
      size_t offset;
    } attributes[] = {{0, 3, offsetof(BakedVertex, pos)},   {1, 3, offsetof(BakedVertex, normal)},
                      {2, 2, offsetof(BakedVertex, uv)},    {3, 2, offsetof(BakedVertex, detailUv)},
                      {4, 4, offsetof(BakedVertex, color)}, {5, 4, offsetof(BakedVertex, light)}};
    for (const auto& a : attributes) {
      glEnableVertexAttribArray(a.location);
      glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(a.offset));
    }
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint32_t)),
                 b.indices.data(), GL_STATIC_DRAW);
    meshes_.push_back(m);
  }
  // Keeps later index buffer bindings from altering the last mesh's vertex array.
  glBindVertexArray(0);
  ++bakes_;
  lastBakeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Leaves the vertex array bound. The index type matches the uint32_t indices, and nullptr means
// the start of the index buffer.
void StaticTown::draw(const Mesh& m) const {
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace sc

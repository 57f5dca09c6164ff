#pragma once
// The scene's still objects merged into large meshes (StaticBatcher) and kept
// on the GPU: baked on the scene's third frame, and baked again without an
// object as soon as it moves, is hidden or changes its material or lights,
// which from then on is drawn on its own like everything that moves.

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace sc {

class Animator;
class SceneIndex;
class TextureCache;
struct GlTexture;
struct ObjectParts;
enum class Skip : uint8_t;

class StaticTown {
 public:
  StaticTown() = default;
  ~StaticTown();
  StaticTown(const StaticTown&) = delete;
  StaticTown& operator=(const StaticTown&) = delete;

  /// Brings the merged meshes up to date with this frame's world matrices; `skip` marks
  /// objects not drawn (as the 3D view's walk sets it).
  void update(const SceneIndex& index, const std::vector<glm::mat4>& world, const std::vector<Skip>& skip,
              const Animator& poses, TextureCache& textures);
  /// Forgets the merged meshes (they are made again on the next update's third frame).
  void clear() {
    if (scene_) reset();
    scene_ = nullptr;
  }
  /// Whether object `i` (scene order) is drawn, and lit, by the merged meshes.
  bool holds(size_t i) const { return i < held_.size() && held_[i]; }

  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    const GlTexture* texture = nullptr;
    const GlTexture* detail = nullptr;
    bool twoSided = false, nearOnly = false;
    glm::vec3 lo{0}, hi{0};
  };
  const std::vector<Mesh>& meshes() const { return meshes_; }
  /// Draws mesh `m` (its programme and textures bound by the caller).
  void draw(const Mesh& m) const;
  /// Objects and point lights in the merged meshes.
  size_t heldCount() const { return heldList_.size(); }
  size_t lightCount() const { return lights_; }
  /// How many times the scene was baked since it loaded.
  int bakes() const { return bakes_; }
  /// Milliseconds the last bake took (merging, lighting and upload).
  double lastBakeMs() const { return lastBakeMs_; }

 private:
  void reset();
  void bake(const SceneIndex& index, const std::vector<glm::mat4>& world, const std::vector<Skip>& skip,
            const Animator& poses, TextureCache& textures);
  static void signature(const ObjectParts& p, const glm::mat4& world, std::vector<float>& out);
  void release();

  const void* scene_ = nullptr;
  size_t count_ = 0;
  int frames_ = 0;
  int bakes_ = 0;
  size_t lights_ = 0;
  double lastBakeMs_ = 0;
  std::vector<uint8_t> held_;    // in the merged meshes
  std::vector<uint8_t> moving_;  // changed once: never merged again
  std::vector<size_t> heldList_;
  std::vector<std::vector<float>> signatures_;  // of the held objects, in heldList_ order
  std::vector<float> scratch_;
  std::vector<Mesh> meshes_;
};

}  // namespace sc

#pragma once
// GPU copies of the unit shapes, with per-instance attributes for instanced drawing: one
// vertex array per shape and detail level holds the whole layout, its instance attributes
// reading the start of one instance buffer, which each draw fills with its own instances.

#include <epoxy/gl.h>

#include <array>
#include <iterator>

#include "engine/render/MeshInstance.hpp"
#include "engine/render/MeshShapes.hpp"

namespace sc {

class MeshBuffers {
 public:
  MeshBuffers();
  ~MeshBuffers();
  MeshBuffers(const MeshBuffers&) = delete;
  MeshBuffers& operator=(const MeshBuffers&) = delete;

  /// Draws the `count` instances at `instances` of `shape`, round shapes in detail level
  /// `detail` (index into kRoundDetail; 0 is the finest).
  void draw(ShapeKind shape, const MeshInstance* instances, size_t count, int detail = 0);

 private:
  struct Shape {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  static constexpr size_t kDetails = std::size(kRoundDetail);
  std::array<std::array<Shape, kDetails>, static_cast<size_t>(ShapeKind::Count)> shapes_{};
  GLuint instances_ = 0;
};

}  // namespace sc

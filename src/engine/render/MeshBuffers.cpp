/*
 * Keeps the basic shapes in GL buffers and draws many copies of one with a single call. The
 * constructor makes a vertex array for each shape and detail level, with per-vertex data from
 * fixed buffers and per-copy data from one instance buffer that they all share. draw() refills
 * that buffer and issues the call, so the caller's instances are needed only until it returns. A
 * GL context must be current from construction to destruction.
 */
#include "engine/render/MeshBuffers.hpp"

#include <algorithm>
#include <cstddef>

namespace sc {

MeshBuffers::MeshBuffers() {
  glGenBuffers(1, &instances_);
  // Storage before the vertex arrays point at it: a GL ES may check that it exists.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(MeshInstance), nullptr, GL_STREAM_DRAW);
  for (size_t i = 0; i < shapes_.size(); ++i)
    for (size_t d = 0; d < kDetails; ++d) {
      auto kind = static_cast<ShapeKind>(i);
      bool round = kind == ShapeKind::Cylinder || kind == ShapeKind::Cone || kind == ShapeKind::Sphere;
      if (d > 0 && !round) continue;  // boxes and planes have one level
      // Indices are stored as 16 bits, which draw() relies on, so a level may not have more than
      // 65536 vertices.
      MeshData m = makeShape(kind, kRoundDetail[d]);
      Shape& s = shapes_[i][d];
      glGenVertexArrays(1, &s.vao);
      glBindVertexArray(s.vao);
      glGenBuffers(1, &s.vbo);
      glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)),
                   m.vertices.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      glGenBuffers(1, &s.ibo);
      // The bound vertex array records this binding, so draw() need not bind the index buffer
      // again.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint16_t)),
                   m.indices.data(), GL_STATIC_DRAW);
      s.indexCount = static_cast<GLsizei>(m.indices.size());
      // The instance attributes, from the start of the instance buffer.
      glBindBuffer(GL_ARRAY_BUFFER, instances_);
      const GLsizei stride = sizeof(MeshInstance);
      // With a buffer bound, GL reads the pointer argument as a byte offset into it.
      auto at = [](size_t off) { return reinterpret_cast<void*>(off); };
      // A matrix attribute takes one location per column: the model matrix fills 3 to 6, 16 bytes
      // apart, and the normal matrix 7 to 9, 12 bytes apart.
      for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, model) + c * 16));
      for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, normal) + c * 12));
      glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
      glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, uv)));
      glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, detail)));
      for (GLuint a = 3; a <= 12; ++a) {
        glEnableVertexAttribArray(a);
        // A divisor of 1 moves these attributes on once per copy and not once per vertex.
        glVertexAttribDivisor(a, 1);
      }
    }
  // Unbound so that a later index buffer binding does not change the last shape's array.
  glBindVertexArray(0);
}

MeshBuffers::~MeshBuffers() {
  for (auto& levels : shapes_)
    for (auto& s : levels) {
      // Levels the constructor skipped have no objects.
      if (!s.vao) continue;
      glDeleteVertexArrays(1, &s.vao);
      glDeleteBuffers(1, &s.vbo);
      glDeleteBuffers(1, &s.ibo);
    }
  glDeleteBuffers(1, &instances_);
}

// Draws `count` copies, or nothing for 0. `detail` is clamped to the levels there are, and the
// shape's vertex array stays bound afterwards.
void MeshBuffers::draw(ShapeKind shape, const MeshInstance* instances, size_t count, int detail) {
  if (!count) return;
  auto& levels = shapes_[static_cast<size_t>(shape)];
  Shape* sp = &levels[static_cast<size_t>(std::clamp(detail, 0, static_cast<int>(kDetails) - 1))];
  // Boxes and planes have only level 0, so any other level falls back to it.
  if (!sp->vao) sp = &levels[0];
  glBindVertexArray(sp->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // Fresh storage for every draw: the draws queued on the last instances need not finish first.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), instances,
               GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, sp->indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(count));
}

}  // namespace sc

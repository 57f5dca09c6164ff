/*
 * Uploads the values the shaders share into one uniform buffer; it needs a current GL context from
 * construction to destruction.
 */
#include "engine/render/FrameBlock.hpp"

namespace sc {

FrameBlock::FrameBlock() { glGenBuffers(1, &buffer_); }

FrameBlock::~FrameBlock() { glDeleteBuffers(1, &buffer_); }

void FrameBlock::set(const FrameValues& values) {
  glBindBuffer(GL_UNIFORM_BUFFER, buffer_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof values, &values, GL_STREAM_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, buffer_);
}

}  // namespace sc

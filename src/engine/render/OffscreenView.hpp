#pragma once
// The 3D view drawn smaller than the window into a buffer of its own, then
// scaled up onto the window with one textured quad.

#include <epoxy/gl.h>

#include "engine/render/GlProgram.hpp"

namespace sc {

class OffscreenView {
 public:
  OffscreenView() = default;
  ~OffscreenView();
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;

  /// Makes (or keeps) a buffer of `width` x `height` pixels and draws into it; false when this
  /// GL cannot make one, and from then on made() is false.
  bool bind(int width, int height, bool gles);
  /// Gives the buffer's memory back.
  void release();
  /// Whether an off-screen buffer can be made here (none failed yet).
  bool made() const { return !failed_; }
  /// Draws the buffer's picture over the whole `width` x `height` window with programme `p`
  /// (the present shaders) and a vertex array without attributes.
  void present(GlProgram& p, GLuint emptyVao, int viewWidth, int viewHeight, int width, int height);

 private:
  GLuint fbo_ = 0, colorTex_ = 0, depthRb_ = 0;
  int width_ = 0, height_ = 0;
  bool failed_ = false;
};

}  // namespace sc

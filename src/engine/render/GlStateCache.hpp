#pragma once
// The few pieces of GL state the 3D view changes from draw to draw (face
// culling, the bound textures), set only when they change. What the cache
// holds is forgotten at reset(), as other code may have changed the GL since.

#include <epoxy/gl.h>

namespace sc {

class GlStateCache {
 public:
  /// Forgets what was set: the next calls set everything again.
  void reset();
  /// Two-sided faces are all drawn; the rest lose their back faces, mirrored ones wound the other way.
  void culling(bool twoSided, bool mirrored);
  /// Texture `id` on texture unit `unit` (0 or 1); the active unit is left at 0.
  void texture(int unit, GLuint id);

 private:
  int cull_ = -1;   // 0 off, 1 on, -1 unknown
  int front_ = -1;  // GL_CW or GL_CCW, -1 unknown
  GLuint bound_[2] = {0, 0};
  bool known_[2] = {false, false};
};

}  // namespace sc

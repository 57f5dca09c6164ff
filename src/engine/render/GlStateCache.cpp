/*
 * Remembers the culling state and bound textures to skip GL calls that would change nothing, which
 * holds only while other code leaves that state alone or reset() follows.
 */
#include "engine/render/GlStateCache.hpp"

namespace sc {

void GlStateCache::reset() {
  cull_ = -1;
  front_ = -1;
  known_[0] = known_[1] = false;
}

void GlStateCache::culling(bool twoSided, bool mirrored) {
  if (twoSided) {
    if (cull_ != 0) glDisable(GL_CULL_FACE);
    cull_ = 0;
    return;
  }
  if (cull_ != 1) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
  cull_ = 1;
  const int front = mirrored ? GL_CCW : GL_CW;
  if (front_ != front) glFrontFace(static_cast<GLenum>(front));
  front_ = front;
}

void GlStateCache::texture(int unit, GLuint id) {
  if (known_[unit] && bound_[unit] == id) return;
  // Unit 0 is taken to be active already, so only another unit needs switching to and back.
  if (unit != 0) glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, id);
  if (unit != 0) glActiveTexture(GL_TEXTURE0);
  bound_[unit] = id;
  known_[unit] = true;
}

}  // namespace sc

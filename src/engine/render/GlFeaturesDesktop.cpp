/*
 * Asks the driver once and keeps the answer; the first call needs a current GL context.
 */
#include "engine/render/GlFeatures.hpp"

#include <epoxy/gl.h>

namespace sc {

bool glTakesTextureStorage() {
  static const bool has =
      !epoxy_is_desktop_gl() || epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
  return has;
}

}  // namespace sc

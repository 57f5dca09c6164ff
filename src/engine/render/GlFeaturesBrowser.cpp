#include "engine/render/GlFeatures.hpp"

namespace sc {

// WebGL 2 is GL ES 3.0, which always has it.
bool glTakesTextureStorage() { return true; }

}  // namespace sc

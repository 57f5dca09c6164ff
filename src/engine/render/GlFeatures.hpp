#pragma once
// What the GL this program was built for can do, where the desktop's answer
// depends on the driver and the browser's is fixed by WebGL 2.

namespace sc {

/// Whether the GL takes a texture's storage for all its levels at once (GL 4.2, GL ES 3.0 or the extension).
bool glTakesTextureStorage();

}  // namespace sc

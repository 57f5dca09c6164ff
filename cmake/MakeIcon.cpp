// Draws the app icon at the sizes the desktop asks for: santa-cart-icon DIR SIZE...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/ProceduralTextures.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

// Sizes are handled one at a time, so a bad size or a failed write stops the run but leaves the
// icons already written.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR SIZE...\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    // atoi turns text that is not a number into 0, which this range check also refuses.
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "%s: size '%s' must lie in 16..1024\n", argv[0], argv[i]);
      return 2;
    }
    sc::RgbaImage img = sc::makeTexture("appicon", size);
    std::string path = dir + "/santa-cart-" + std::to_string(size) + ".png";
    // The last argument is the bytes per row: four per pixel, with no padding between rows.
    if (!stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
      std::fprintf(stderr, "%s: cannot write '%s'\n", argv[0], path.c_str());
      return 1;
    }
  }
  return 0;
}

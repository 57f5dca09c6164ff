/*
 * Gives a windowless run black frames and packs RGB pictures into PNG bytes in memory, without
 * touching a file.
 */
#include "engine/headless/HeadlessScreen.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace sc {

RgbImage HeadlessScreen::capture() {
  RgbImage img;
  img.width = width_;
  img.height = height_;
  // The cast comes first so the product is computed in size_t, not int; 640 x 480 gives 921600
  // zero bytes.
  img.rgb.assign(static_cast<size_t>(width_) * height_ * 3, 0);
  return img;
}

std::vector<uint8_t> HeadlessScreen::encodePng(const RgbImage& image) { return encodeRgbPng(image); }

std::vector<uint8_t> encodeRgbPng(const RgbImage& image) {
  std::vector<uint8_t> out;
  if (image.width <= 0 || image.height <= 0) return out;
  // Rows are read as tightly packed, width * 3 bytes apart, so rgb must hold width * height * 3
  // bytes.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* p = static_cast<uint8_t*>(data);
        v->insert(v->end(), p, p + size);
      },
      &out, image.width, image.height, 3, image.rgb.data(), image.width * 3);
  return out;
}

}  // namespace sc

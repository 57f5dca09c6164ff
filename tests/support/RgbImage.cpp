/*
 * Image files are decoded by stb_image, whose implementation is compiled into this file with
 * internal linkage, and the pixels are copied into a vector that the measuring methods walk.
 */
#include "support/RgbImage.hpp"

#include <algorithm>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace sc::test {

// A region wholly outside the image has no pixels; dividing by at least 1 then gives 0, 0, 0
// instead of NaN.
std::array<double, 3> RgbImage::mean(int x0, int y0, int x1, int y1) const {
  std::array<double, 3> m{0, 0, 0};
  long n = 0;
  for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w, x1); ++x, ++n)
      for (int k = 0; k < 3; ++k) m[k] += at(x, y)[k];
  for (auto& v : m) v /= static_cast<double>(std::max(1L, n));
  return m;
}

// Fractions in the rectangle are cut off, so 10.7 becomes 10, and an empty area yields 0.
double RgbImage::share(const nlohmann::json& rect, const std::function<bool(const uint8_t*)>& test) const {
  int x0 = std::max(0, static_cast<int>(rect[0].get<double>())),
      y0 = std::max(0, static_cast<int>(rect[1].get<double>()));
  int x1 = std::min(w, x0 + static_cast<int>(rect[2].get<double>()));
  int y1 = std::min(h, y0 + static_cast<int>(rect[3].get<double>()));
  long n = 0, hit = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) hit += test(at(x, y)) ? 1 : 0;
  return n ? static_cast<double>(hit) / static_cast<double>(n) : 0;
}

RgbImage readPng(const std::string& path) {
  RgbImage p;
  int n = 0;
  // The last argument asks for three channels whatever the file holds, which at() relies on.
  if (unsigned char* d = stbi_load(path.c_str(), &p.w, &p.h, &n, 3)) {
    p.rgb.assign(d, d + static_cast<size_t>(p.w) * p.h * 3);
    stbi_image_free(d);
  } else {
    p.w = p.h = 0;
  }
  return p;
}

}  // namespace sc::test

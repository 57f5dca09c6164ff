#pragma once
// A PNG file read back as 8-bit RGB, for tests that check what was drawn.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sc::test {

struct RgbImage {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // rows from the top, 3 bytes a pixel

  /// The pixel at (x, y) from the top left.
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
  /// Mean colour of the pixels in [x0, x1) x [y0, y1), clipped to the image.
  std::array<double, 3> mean(int x0, int y0, int x1, int y1) const;
  /// Share of the pixels of window rect [x, y, w, h] (a driver `where` answer) for which `test` holds.
  double share(const nlohmann::json& rect, const std::function<bool(const uint8_t*)>& test) const;
};

/// Reads `path`; an empty image (0 x 0) when it cannot be read.
RgbImage readPng(const std::string& path);

}  // namespace sc::test

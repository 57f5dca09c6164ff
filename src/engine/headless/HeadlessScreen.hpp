#pragma once
#include "platform/Screen.hpp"

namespace sc {

/// The screen of a run without a window: a fixed size, no pixels drawn.
class HeadlessScreen : public Screen {
 public:
  HeadlessScreen(int w, int h) : width_(w), height_(h) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  void requestResolution(int w, int h, bool fullscreen) override { last_ = ResolutionRequest{w, h, fullscreen}; }
  std::optional<ResolutionRequest> lastRequest() const override { return last_; }
  /// An empty (black) frame of the window's size.
  RgbImage capture() override;
  std::vector<uint8_t> encodePng(const RgbImage& image) override;

 private:
  int width_, height_;
  std::optional<ResolutionRequest> last_;
};

/// PNG bytes of a 24-bit RGB picture.
std::vector<uint8_t> encodeRgbPng(const RgbImage& image);

}  // namespace sc

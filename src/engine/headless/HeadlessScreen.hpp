#pragma once
#include "platform/Screen.hpp"

namespace sc {

/// The screen of a run without a window: a fixed size, no pixels drawn.
class HeadlessScreen : public Screen {
 public:
  HeadlessScreen(int w, int h) : width_(w), height_(h) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  void requestResolution(int w, int h, bool fullscreen) override {
    last_ = ResolutionRequest{w, h, fullscreen};
  }
  std::optional<ResolutionRequest> lastRequest() const override { return last_; }
  void setFullScreen(bool on) override { fullScreen_ = on; }
  bool fullScreen() const override { return fullScreen_; }
  void setPictureShare(float share) override { share_ = share < 0.5f ? 0.5f : (share > 1 ? 1 : share); }
  float pictureShare() const override { return share_; }
  /// An empty (black) frame of the window's size.
  RgbImage capture() override;
  std::vector<uint8_t> encodePng(const RgbImage& image) override;

 private:
  int width_, height_;
  std::optional<ResolutionRequest> last_;
  bool fullScreen_ = false;
  float share_ = 1;
};

/// PNG bytes of a 24-bit RGB picture.
std::vector<uint8_t> encodeRgbPng(const RgbImage& image);

}  // namespace sc

#include "engine/window/GlScreen.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/headless/HeadlessScreen.hpp"
#include "engine/window/SdlWindow.hpp"

namespace sc {

GlScreen::GlScreen(SdlWindow& window, bool personChose, std::function<void()> redraw)
    : window_(window), personChose_(personChose), redraw_(std::move(redraw)) {}

int GlScreen::width() const { return window_.drawableWidth(); }
int GlScreen::height() const { return window_.drawableHeight(); }

void GlScreen::requestResolution(int w, int h, bool fullscreen) {
  last_ = ResolutionRequest{w, h, fullscreen};
  if (personChose_ || w <= 0 || h <= 0) return;
  if (fullscreen) {
    if (!window_.fullscreen()) window_.setFullscreen(true);
    return;
  }
  if (window_.fullscreen()) window_.setFullscreen(false);
  if (window_.windowWidth() == w && window_.windowHeight() == h) return;
  // Recorded before the resize, so that the event it causes can be told from the person dragging
  // the window edge.
  expectW_ = w;
  expectH_ = h;
  window_.setSize(w, h);
}

void GlScreen::setFullScreen(bool on) {
  // The player's own choice: later size requests of the game no longer apply.
  personChose_ = true;
  if (window_.fullscreen() == on) return;
  window_.setFullscreen(on);
  if (resizeHook_) resizeHook_();
}

bool GlScreen::fullScreen() const { return window_.fullscreen(); }

float GlScreen::pixelDensity() const {
  // SANTA_PIXEL_DENSITY lays a desktop window out as a screen that dense would be (a phone's 3).
  static const float given = [] {
    const char* v = std::getenv("SANTA_PIXEL_DENSITY");
    float d = v ? std::strtof(v, nullptr) : 0;
    return d >= 0.5f && d <= 8 ? d : 0.0f;
  }();
  return given > 0 ? given : window_.pixelDensity();
}

void GlScreen::setPictureShare(float share) {
  share_ = std::clamp(share, 0.5f, 1.0f);
  if (shareHook_) shareHook_(share_);
}

RgbImage readFrameBuffer(int width, int height) {
  RgbImage img;
  if (width <= 0 || height <= 0) return img;
  img.width = width;
  img.height = height;
  // RGBA is the one format OpenGL ES always reads back.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  img.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    // OpenGL's first row is the bottom one, so rows are flipped: with height 4, output row 0 is
    // read from source row 3.
    const uint8_t* src = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];
    uint8_t* dst = &img.rgb[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3] = src[x * 4];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return img;
}

RgbImage GlScreen::capture() {
  // Between frames the state may have changed since the last frame was shown: draw it as it is now.
  if (!fresh_ && redraw_) {
    // The flag is cleared again after drawing, so a second capture between frames redraws too
    // instead of trusting an older picture.
    redraw_();
    fresh_ = false;
  }
  return readFrameBuffer(width(), height());
}

std::vector<uint8_t> GlScreen::encodePng(const RgbImage& image) { return encodeRgbPng(image); }

}  // namespace sc

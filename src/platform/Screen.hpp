#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sc {

/// A captured picture: 24-bit RGB, rows top to bottom.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes
};

struct ResolutionRequest {
  int width = 0, height = 0;
  bool fullscreen = false;
};

/// The screen: size, resolution requests and capture.
class Screen {
 public:
  virtual ~Screen() = default;
  /// Current size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  /// Asks for a window size (or full screen) with the display's refresh rate.
  virtual void requestResolution(int width, int height, bool fullscreen) = 0;
  /// The last request, if any.
  virtual std::optional<ResolutionRequest> lastRequest() const = 0;
  /// The player's full-screen choice (the settings, like F11): applied at once, whatever was asked before.
  virtual void setFullScreen(bool on) = 0;
  virtual bool fullScreen() const = 0;
  /// The 3D view's share of the window's resolution, 0.5..1 (the picture quality); the UI stays sharp.
  virtual void setPictureShare(float share) = 0;
  virtual float pictureShare() const = 0;
  /// Window pixels per CSS pixel (a 96-dpi pixel): 1 on an ordinary desktop display, more on a
  /// dense one or a phone; the layout keeps controls large enough for a finger by it.
  virtual float pixelDensity() const { return 1; }
  /// The last drawn frame (headless: an empty frame of the window's size).
  virtual RgbImage capture() = 0;
  /// PNG bytes of `image`.
  virtual std::vector<uint8_t> encodePng(const RgbImage& image) = 0;
};

}  // namespace sc

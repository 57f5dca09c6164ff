#pragma once
// The windowed screen: the window's size, the game's resolution request
// (honoured unless the person chose a size or full screen: their choice
// wins) and capture of the GL frame buffer.

#include <functional>

#include "platform/Screen.hpp"

namespace sc {

class SdlWindow;

class GlScreen final : public Screen {
 public:
  /// `personChose`: the person asked for a size or full screen on the command line.
  /// `redraw` draws the current frame again when the back buffer no longer holds it.
  GlScreen(SdlWindow& window, bool personChose, std::function<void()> redraw);

  int width() const override;
  int height() const override;
  void requestResolution(int width, int height, bool fullscreen) override;
  std::optional<ResolutionRequest> lastRequest() const override { return last_; }
  void setFullScreen(bool on) override;
  bool fullScreen() const override;
  void setPictureShare(float share) override;
  float pictureShare() const override { return share_; }
  /// What the window says of its pixels (SdlWindow::pixelDensity); SANTA_PIXEL_DENSITY
  /// (0.5..8) stands in for it when set.
  float pixelDensity() const override;
  /// Called with the new share when the picture share changes (the renderer's view).
  void setShareHook(std::function<void(float)> hook) { shareHook_ = std::move(hook); }
  /// Called after a full-screen switch, to lay the screen out for the new size at once.
  void setResizeHook(std::function<void()> hook) { resizeHook_ = std::move(hook); }
  /// The frame as drawn: read from the back buffer at the end of the frame.
  RgbImage capture() override;
  std::vector<uint8_t> encodePng(const RgbImage& image) override;

  /// The back buffer holds the finished frame (after drawing) or not (after the swap).
  void setFresh(bool fresh) { fresh_ = fresh; }
  /// The person resized the window or switched full screen: game requests no longer apply.
  void personChose() { personChose_ = true; }
  bool personHasChosen() const { return personChose_; }
  /// Whether a window size change to (w, h) came from our own request.
  bool expectedSize(int w, int h) const { return w == expectW_ && h == expectH_; }

 private:
  SdlWindow& window_;
  bool personChose_;
  std::function<void()> redraw_;
  bool fresh_ = false;
  std::optional<ResolutionRequest> last_;
  int expectW_ = -1, expectH_ = -1;
  float share_ = 1;
  std::function<void(float)> shareHook_;
  std::function<void()> resizeHook_;
};

/// Reads the current GL read buffer as 24-bit RGB, rows top to bottom.
RgbImage readFrameBuffer(int width, int height);

}  // namespace sc

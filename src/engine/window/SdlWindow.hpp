#pragma once
// The game's window with its GL context: OpenGL 3.3 core, or OpenGL ES 3.0
// where core is not to be had.

#include <memory>
#include <string>

struct SDL_Window;

namespace sc {

struct WindowOptions {
  int width = 1280, height = 720;  // pixels
  bool fullscreen = false;
  bool vsync = true;
  bool gles = false;  // ask for OpenGL ES 3.0 only (as a phone has it)
  bool hidden = false;
  std::string title = "Santa Cart";
};

class SdlWindow {
 public:
  /// Opens the window and makes its context current; null with `error` set
  /// when there is no display or no usable GL.
  static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
  /// Shows `text` in a message box of its own, without a game window (for a player with no terminal).
  static void showMessage(const std::string& title, const std::string& text);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Shows the drawn frame.
  void swap();
  /// Size of the GL drawable, pixels.
  int drawableWidth() const;
  int drawableHeight() const;
  /// Size of the window in window units (what pointer events report).
  int windowWidth() const;
  int windowHeight() const;
  /// Drawable pixels per window unit: the device pixel ratio in a browser, 2 on a desktop that
  /// doubles its pixels, else 1.
  float pixelRatio() const;
  /// Resizes the window (leaves full screen first).
  void setSize(int width, int height);
  /// Full screen on or off. Without a window manager to grant it, the window itself
  /// covers its display without a border, and goes back to its place and size after.
  void setFullscreen(bool on);
  bool fullscreen() const;
  /// Whether the context is OpenGL ES.
  bool gles() const { return gles_; }
  /// Whether the swap waits for the display (vsync took effect).
  bool vsync() const { return vsync_; }
  /// The display's refresh rate, Hz (60 when unknown).
  int refreshRate() const;
  /// Drawable pixels per CSS pixel, from 1 to 4: the drawable's pixels per window unit where
  /// there are more than one (a browser tab, a scaled desktop), else the display's dots per inch
  /// over 96; 1 when neither says.
  float pixelDensity() const;
  /// "OpenGL 3.3 (renderer name)" for the log.
  const std::string& description() const { return description_; }
  SDL_Window* sdl() const { return window_; }

 private:
  SdlWindow() = default;
  // Whether a window manager answers full-screen requests (always, off X11).
  bool managed() const;
  void cover();
  void uncover();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false, vsync_ = false;
  bool covering_ = false;  // full screen by covering the display (no window manager)
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;  // where it was before
  std::string description_;
};

}  // namespace sc

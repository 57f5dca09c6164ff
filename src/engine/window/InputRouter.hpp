#pragma once
// Window events to the game: pointer presses (mouse, and several fingers at
// once) go to the topmost button under the point, pressed on the way down
// and released on the way up; keys and game controllers drive the cart and
// press the buttons of their actions; F11 switches full screen and F12 saves
// a screenshot.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/window/UiFocus.hpp"
#include "platform/PushButton.hpp"
#include "platform/Ref.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace sc {

class DrivingInput;
class Renderer;
class SdlWindow;
class GlScreen;

class InputRouter {
 public:
  struct Hooks {
    std::function<void()> screenshot;  // F12
    std::function<void()> quit;        // the window was closed
    std::function<void()> pressed;     // a pointer pressed a button (the click sound)
    // A modal overlay (the video ad) sees presses first, at window point (x, y),
    // y down; true when it took the press.
    std::function<bool(float x, float y)> overlay;
  };
  InputRouter(SdlWindow& window, Renderer& renderer, GlScreen& screen, DrivingInput* drive, Hooks hooks);
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  /// Handles every event waiting in the queue.
  void pumpEvents();
  /// Handles one event.
  void handle(const SDL_Event& e);
  /// Presses down at drawable pixel (x, y) with pointer `id`; the button reached, if any was pressed.
  PushButton* pointerDown(int64_t id, float x, float y);
  /// Releases pointer `id` at (x, y): the button gets its release, and a click when still under the point.
  void pointerUp(int64_t id, float x, float y);
  /// Releases every held pointer (the window lost focus).
  void releaseAll();
  /// The controller focus, for drawing its ring.
  UiFocus& focus() { return focus_; }
  /// Pointers held now.
  size_t held() const { return pointers_.size(); }
  /// Hints for the keys and the controller, shown in the pause panel.
  static std::string keyHints();

 private:
  void key(const SDL_Event& e, bool down);
  void pad(const SDL_Event& e);
  void pressAction(int action);
  /// Arrow key `keycode` moves a shown focus, or (a fresh press, not a `repeat`) shows it where
  /// no cart can be driven; false when it is no arrow or it drives.
  bool moveFocus(int keycode, bool repeat);
  /// Esc and B: the back button, or else the pause (or the exit question on the main menu).
  void back();
  void pushKeyboard();
  void pushPad();
  float toDrawableX(float windowX) const;
  float toDrawableY(float windowY) const;

  SdlWindow& window_;
  Renderer& renderer_;
  GlScreen& screen_;
  DrivingInput* drive_;
  Hooks hooks_;
  std::map<int64_t, Ref<PushButton>> pointers_;
  UiFocus focus_;
  bool up_ = false, down_ = false, left_ = false, right_ = false, brake_ = false;
  float stickX_ = 0, rightTrigger_ = 0, leftTrigger_ = 0;
  bool padBrake_ = false;
  Ref<PushButton> padPressed_;
  std::map<int32_t, _SDL_GameController*> pads_;
};

}  // namespace sc

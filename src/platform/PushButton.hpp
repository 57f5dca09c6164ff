#pragma once
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace sc {

/// A UI button: clicks run its bindings; press and release are separate so
/// held buttons (race, brake) act while held.
class PushButton : public Component {
  SC_COMPONENT(PushButton)
 public:
  bool interactable = true;
  std::vector<Binding> onClick;    // run on release over the button (a click)
  std::vector<Binding> onPress;    // run when pressed
  std::vector<Binding> onRelease;  // run when released
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.8f, 0.8f, 0.8f, 1};
  Color disabledColor{0.5f, 0.5f, 0.52f, 0.85f};  // the button and all it holds, while not interactable
  std::string
      reason;  // told to a player who presses it while it is not interactable ("Finish level 2 first")
  bool focusFirst = false;  // the screen's main control: where the keyboard's focus starts
  bool held = false;        // pressed and not yet released

  /// Whether a person could press it now: enabled, interactable and shown.
  bool clickable() const { return enabled() && interactable && isLive(); }
  /// Shown but not interactable, with a reason to tell when pressed.
  bool waiting() const { return enabled() && !interactable && isLive() && !reason.empty(); }
  /// A full click (press then release); false when not clickable.
  bool click();
  /// Pointer down; false when not clickable (a waiting button tells its reason).
  bool press();
  /// Pointer up; runs the click bindings too when `inside`.
  void release(bool inside);
};

/// Runs one binding (used by buttons and the driver).
void runBinding(const Binding& b);

}  // namespace sc

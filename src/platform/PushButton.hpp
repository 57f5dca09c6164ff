#pragma once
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
  Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};
  bool held = false;  // pressed and not yet released

  /// Whether a person could press it now: enabled, interactable and shown.
  bool clickable() const { return enabled() && interactable && isLive(); }
  /// A full click (press then release); false when not clickable.
  bool click();
  /// Pointer down; false when not clickable.
  bool press();
  /// Pointer up; runs the click bindings too when `inside`.
  void release(bool inside);
};

/// Runs one binding (used by buttons and the driver).
void runBinding(const Binding& b);

}  // namespace sc

// Registration of the engine's UI components.
#include "engine/core/EventSink.hpp"
#include "engine/core/PlayerNotice.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Slider.hpp"
#include "platform/TallRect.hpp"
#include "platform/TextLabel.hpp"
#include "platform/UiRect.hpp"

namespace sc {

// Checked right before each call, because an earlier handler in the same list can destroy a later
// one's target.
void runBinding(const Binding& b) {
  if (!b.target || !b.method || b.target->state().destroyed) return;
  b.method->invoke(b.target, b.arg);
}

bool PushButton::press() {
  if (!clickable()) {
    // A dimmed button says why it waits: a locked level, a gift spin already used.
    if (waiting()) tellPlayer(reason);
    return false;
  }
  // Set before the handlers run; release() does nothing without it.
  held = true;
  for (auto& b : onPress) runBinding(b);
  return true;
}

// Ends a press. `held` is cleared first, so a handler that calls release() again returns at once.
// The release handlers run even when the pointer has left the button, but a click needs `inside`,
// and clickable() is asked after them, so a handler that disables the button also cancels the
// click.
void PushButton::release(bool inside) {
  if (!held) return;
  held = false;
  for (auto& b : onRelease) runBinding(b);
  if (inside && clickable())
    for (auto& b : onClick) runBinding(b);
}

// A whole press and release in one call, running onPress, onRelease and onClick in that order.
bool PushButton::click() {
  if (!press()) return false;
  release(true);
  return true;
}

SC_REGISTER(TextLabel) {
  SC_FIELD(text);
  SC_FIELD(color);
  SC_FIELD(size);
  SC_FIELD(align);
  SC_FIELD(bold);
}

SC_REGISTER(PushButton) {
  SC_FIELD(interactable);
  SC_FIELD(onClick);
  SC_FIELD(onPress);
  SC_FIELD(onRelease);
  SC_FIELD(normalColor);
  SC_FIELD(pressedColor);
  SC_FIELD(disabledColor);
  SC_FIELD(reason);
  SC_FIELD(focusFirst);
}

SC_REGISTER(Slider) {
  SC_FIELD(value);
  SC_FIELD(minValue);
  SC_FIELD(maxValue);
}

SC_REGISTER(Picture) {
  SC_FIELD(color);
  SC_FIELD(texture);
  SC_FIELD(corner);
}

SC_REGISTER(UiRect) {
  SC_FIELD(anchor);
  SC_FIELD(offset);
  SC_FIELD(size);
  SC_FIELD(layer);
}

SC_REGISTER(TallRect) {
  SC_FIELD(anchor);
  SC_FIELD(offset);
  SC_FIELD(size);
}

}  // namespace sc

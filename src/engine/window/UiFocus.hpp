#pragma once
// The keyboard's and game controller's focus: a highlighted on-screen button
// that Tab, the arrows, the D-pad and the shoulder buttons move between the
// buttons a player can reach (dimmed ones with a reason too: pressing them
// says why they wait), and Enter or the A button presses.

#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"

namespace sc {

class UiLayout;
class PushButton;
struct UiElement;

/// Where the focus starts on the screen laid out: its main control (a clickable button marked
/// `focusFirst`, the first in reading order when there are several), else the first clickable
/// button in reading order; null when nothing can take the focus.
const UiElement* firstStop(const UiLayout& layout);
/// The button an arrow (dx, dy) (window directions, y down) moves the focus to from `from`, by
/// the buttons' rectangles: the nearest whose span across that way overlaps `from`'s, or else
/// the nearest within 45 degrees of it; null when none lies that way.
const UiElement* nextInDirection(const UiLayout& layout, const UiElement& from, int dx, int dy);

class UiFocus {
 public:
  /// Moves the focus toward (dx, dy) (window directions, y down), see nextInDirection(); the
  /// first move shows it on the first stop.
  void move(const UiLayout& layout, int dx, int dy);
  /// Moves the focus to the next (`dir` 1) or previous (-1) button in reading order, top to
  /// bottom and left to right, wrapping round; the first step shows it on the first stop.
  void step(const UiLayout& layout, int dir);
  /// The focused button if it can still take the focus; else clears the focus.
  PushButton* current(const UiLayout& layout);
  /// The focused object (null when none).
  SceneObject* object() const { return object_.get(); }
  void clear() { object_ = nullptr; }

 private:
  Ref<SceneObject> object_;
};

}  // namespace sc

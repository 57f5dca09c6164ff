#pragma once
// The keyboard's and game controller's focus: a highlighted on-screen button
// that Tab, the arrows, the D-pad and the shoulder buttons move between the
// buttons a player can reach, and Enter or the A button presses.

#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"

namespace sc {

class UiLayout;
class PushButton;

class UiFocus {
 public:
  /// Moves the focus toward (dx, dy) (window directions, y down); the first
  /// move picks the clickable button nearest the window centre.
  void move(const UiLayout& layout, int dx, int dy);
  /// Moves the focus to the next (`dir` 1) or previous (-1) button in reading
  /// order, top to bottom and left to right, wrapping round; the first step picks the first or last.
  void step(const UiLayout& layout, int dir);
  /// The focused button if it is still on the screen and clickable; else clears the focus.
  PushButton* current(const UiLayout& layout);
  /// The focused object (null when none).
  SceneObject* object() const { return object_.get(); }
  void clear() { object_ = nullptr; }

 private:
  Ref<SceneObject> object_;
};

}  // namespace sc

#pragma once
// The game controller's focus: a highlighted on-screen button that the
// D-pad moves between clickable buttons and the A button presses.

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
  /// The focused button if it is still on the screen and clickable; else clears the focus.
  PushButton* current(const UiLayout& layout);
  /// The focused object (null when none).
  SceneObject* object() const { return object_.get(); }
  void clear() { object_ = nullptr; }

 private:
  Ref<SceneObject> object_;
};

}  // namespace sc

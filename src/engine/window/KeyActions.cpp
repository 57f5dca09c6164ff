/*
 * Turns a key action into the on-screen button it presses, and lists the buttons that a pointer or
 * the focus can get to. An action maps to tags, and the tags are searched for among the clickable
 * buttons. The lists are rebuilt from the layout on each call and point at its elements, so use
 * them before the layout changes.
 */
#include "engine/window/KeyActions.hpp"

#include "engine/render/SceneIndex.hpp"
#include "engine/render/UiLayout.hpp"
#include "platform/PushButton.hpp"
#include "platform/SceneObject.hpp"

namespace sc {

const std::vector<std::string_view>& actionTags(KeyAction a) {
  static const std::vector<std::string_view> back = {"Back"};
  // With nothing to go back from, Esc pauses a level or, on the main menu, asks whether to leave.
  static const std::vector<std::string_view> pause = {"Pause", "Leave"};
  static const std::vector<std::string_view> answer = {"Answer"};
  static const std::vector<std::string_view> decline = {"Decline"};
  static const std::vector<std::string_view> camera = {"Camera"};
  static const std::vector<std::string_view> sound = {"Sound"};
  static const std::vector<std::string_view> recover = {"Recover"};
  switch (a) {
    case KeyAction::Back:
      return back;
    case KeyAction::Pause:
      return pause;
    case KeyAction::Answer:
      return answer;
    case KeyAction::Decline:
      return decline;
    case KeyAction::Camera:
      return camera;
    case KeyAction::Sound:
      return sound;
    case KeyAction::Recover:
      return recover;
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return back;
}

std::vector<const UiElement*> clickableButtons(const UiLayout& layout) {
  std::vector<const UiElement*> out;
  const auto& els = layout.elements();
  // Walking the elements backwards is what puts the topmost first, an order topmostTagged() relies
  // on.
  for (auto it = els.rbegin(); it != els.rend(); ++it)
    if (it->parts->button && it->parts->button->clickable()) out.push_back(&*it);
  return out;
}

std::vector<const UiElement*> reachableButtons(const UiLayout& layout) {
  std::vector<const UiElement*> out;
  for (const UiElement* e : clickableButtons(layout)) {
    auto r = layout.rectOf(e->parts->object);
    // Only the centre is probed: a button at x 100, 40 wide, is tested at x 120, so one covered
    // there is dropped even if its edges show.
    if (r && layout.hitTest(r->x + r->w * 0.5f, r->y + r->h * 0.5f).button == e->parts->button)
      out.push_back(e);
  }
  return out;
}

std::vector<const UiElement*> focusableButtons(const UiLayout& layout) {
  std::vector<const UiElement*> out;
  const auto& els = layout.elements();
  for (auto it = els.rbegin(); it != els.rend(); ++it) {
    const PushButton* b = it->parts->button;
    if (!b || !(b->clickable() || b->waiting())) continue;
    auto r = layout.rectOf(it->parts->object);
    if (r && layout.hitTest(r->x + r->w * 0.5f, r->y + r->h * 0.5f).button == b) out.push_back(&*it);
  }
  return out;
}

namespace {

// The topmost clickable button tagged with one of `tags`.
PushButton* topmostTagged(const UiLayout& layout, const std::vector<std::string_view>& tags) {
  // Elements are the outer loop, so height on the screen beats tag order: a "Leave" button above a
  // "Pause" one wins.
  for (const UiElement* e : clickableButtons(layout))
    for (auto t : tags)
      if (e->parts->object->tag() == t) return e->parts->button;
  return nullptr;
}

}  // namespace

PushButton* actionButton(const UiLayout& layout, KeyAction a) { return topmostTagged(layout, actionTags(a)); }

PushButton* levelPauseButton(const UiLayout& layout) {
  // A list of its own, because the one for KeyAction::Pause also holds "Leave".
  static const std::vector<std::string_view> pause = {"Pause"};
  return topmostTagged(layout, pause);
}

}  // namespace sc

#include "engine/window/KeyActions.hpp"

#include "engine/render/SceneIndex.hpp"
#include "engine/render/UiLayout.hpp"
#include "platform/PushButton.hpp"
#include "platform/SceneObject.hpp"

namespace sc {

std::string_view actionTag(KeyAction a) {
  switch (a) {
    case KeyAction::Back:
      return "Back";
    case KeyAction::Pause:
      return "Pause";
    case KeyAction::Answer:
      return "Answer";
    case KeyAction::Decline:
      return "Decline";
    case KeyAction::Camera:
      return "Camera";
    case KeyAction::Sound:
      return "Sound";
    case KeyAction::Recover:
      return "Recover";
  }
  return "";
}

const std::vector<std::string_view>& actionMethods(KeyAction a) {
  static const std::vector<std::string_view> back = {
      "Resume",    "NoExit",          "BackRateUs",        "BackMode", "BackMode1",
      "BackMode2", "BackLevelSelect", "BackCartSelection", "BackSpin", "Close",
      "Back"};
  // With nothing to go back from, Esc pauses a level or, on the main menu, asks whether to leave.
  static const std::vector<std::string_view> pause = {"Pause", "Exit"};
  static const std::vector<std::string_view> answer = {"RecieveCall"};
  static const std::vector<std::string_view> decline = {"BusyCall"};
  static const std::vector<std::string_view> camera = {"NextView", "Camera"};
  static const std::vector<std::string_view> sound = {"SoundOnButton", "SoundOffButton", "SoundOn",
                                                      "SoundOff"};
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
  return back;
}

std::vector<const UiElement*> clickableButtons(const UiLayout& layout) {
  std::vector<const UiElement*> out;
  const auto& els = layout.elements();
  for (auto it = els.rbegin(); it != els.rend(); ++it)
    if (it->parts->button && it->parts->button->clickable()) out.push_back(&*it);
  return out;
}

std::vector<const UiElement*> reachableButtons(const UiLayout& layout) {
  std::vector<const UiElement*> out;
  for (const UiElement* e : clickableButtons(layout)) {
    auto r = layout.rectOf(e->parts->object);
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

// The topmost clickable button tagged `tag`, else the topmost bound to one of `methods`.
PushButton* taggedOrBound(const UiLayout& layout, std::string_view tag,
                          const std::vector<std::string_view>& methods) {
  auto buttons = clickableButtons(layout);
  for (const UiElement* e : buttons)
    if (e->parts->object->tag() == tag) return e->parts->button;
  for (const UiElement* e : buttons)
    for (const Binding& b : e->parts->button->onClick)
      if (b.method)
        for (auto m : methods)
          if (b.method->name == m) return e->parts->button;
  return nullptr;
}

}  // namespace

PushButton* actionButton(const UiLayout& layout, KeyAction a) {
  return taggedOrBound(layout, actionTag(a), actionMethods(a));
}

PushButton* levelPauseButton(const UiLayout& layout) {
  static const std::vector<std::string_view> pause = {"Pause"};
  return taggedOrBound(layout, actionTag(KeyAction::Pause), pause);
}

}  // namespace sc

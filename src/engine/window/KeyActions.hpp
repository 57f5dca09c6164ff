#pragma once
// Keys and controller buttons that press on-screen buttons. A scene names the
// button for an action with a tag ("Back", "Pause" or "Leave", "Answer",
// "Decline", "Camera", "Sound", "Recover"); the topmost clickable button so
// tagged is pressed. The scene files carry the tags, so no operation is named here.

#include <string_view>
#include <vector>

namespace sc {

class UiLayout;
class PushButton;
struct UiElement;

enum class KeyAction { Back, Pause, Answer, Decline, Camera, Sound, Recover };

/// The tags that mark the buttons of `a`: Pause's are "Pause" and, for the main menu's exit question,
/// "Leave".
const std::vector<std::string_view>& actionTags(KeyAction a);
/// The button `a` presses now: the topmost clickable one tagged for it; null when none.
PushButton* actionButton(const UiLayout& layout, KeyAction a);
/// The pause button of a level (tagged "Pause"), never the main menu's
/// exit question that Esc opens: what a game put away presses. Null when none is clickable.
PushButton* levelPauseButton(const UiLayout& layout);
/// Clickable buttons on the screen, topmost first.
std::vector<const UiElement*> clickableButtons(const UiLayout& layout);
/// Clickable buttons a pointer at their centre would press (none hidden under a panel), topmost first.
std::vector<const UiElement*> reachableButtons(const UiLayout& layout);
/// The buttons the focus goes to: the reachable ones and those waiting with a reason, topmost first.
std::vector<const UiElement*> focusableButtons(const UiLayout& layout);

}  // namespace sc

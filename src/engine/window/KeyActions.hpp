#pragma once
// Keys and controller buttons that press on-screen buttons. A scene names the
// button for an action with a tag ("Back", "Pause", "Answer", "Decline",
// "Camera", "Sound", "Recover"); without a tagged button the topmost clickable button
// bound to one of the action's usual operations is pressed (Resume, NoExit,
// BackMode... for Back; Pause, or Exit on the main menu, for Pause; RecieveCall
// for Answer; BusyCall for Decline; ...).

#include <string_view>
#include <vector>

namespace sc {

class UiLayout;
class PushButton;
struct UiElement;

enum class KeyAction { Back, Pause, Answer, Decline, Camera, Sound, Recover };

/// The tag that marks the button of `a`.
std::string_view actionTag(KeyAction a);
/// The operations a button of `a` is usually bound to.
const std::vector<std::string_view>& actionMethods(KeyAction a);
/// The button `a` presses now: the topmost clickable one tagged for it, else
/// the topmost clickable one bound to one of its operations; null when none.
PushButton* actionButton(const UiLayout& layout, KeyAction a);
/// The pause button of a level (tagged "Pause" or bound to "Pause"), never the main menu's
/// exit question that Esc opens: what a game put away presses. Null when none is clickable.
PushButton* levelPauseButton(const UiLayout& layout);
/// Clickable buttons on the screen, topmost first.
std::vector<const UiElement*> clickableButtons(const UiLayout& layout);
/// Clickable buttons a pointer at their centre would press (none hidden under a panel), topmost first.
std::vector<const UiElement*> reachableButtons(const UiLayout& layout);
/// The buttons the focus goes to: the reachable ones and those waiting with a reason, topmost first.
std::vector<const UiElement*> focusableButtons(const UiLayout& layout);

}  // namespace sc

#pragma once
// What differs in a browser tab: the page's animation frames drive the loop,
// the data folder lives in the browser's persistent storage (written back
// after every frame that changed it), and addresses open in a new tab.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sc::web {

/// Calls `frame` once per animation frame of the page until it returns false; returns at once.
void handMainLoop(std::function<bool()> frame);
/// Writes the persistent data folder back to the browser's storage when a file in it changed
/// since the last write (at most one write runs at a time; a change meanwhile writes again).
void persistDataFolder(const std::string& folder);
/// The canvas's size on the page, CSS pixels (the window's size; the drawable is this times the
/// device's pixel ratio).
void canvasSize(int& width, int& height);
/// Opens `address` in a new tab of the browser.
void openInNewTab(std::string_view address);
/// Whether the browser says it is online.
bool browserOnline();
/// The next text for the player that the page queued (its storage refused or failing), each once.
std::optional<std::string> takePageNotice();
/// The next driver line the page gave (its tests' Module.santaDrive), if any.
std::optional<std::string> takeDriverLine();
/// Whether the tab was put away (hidden or left) since the last call.
bool takePutAway();
/// Tells the page that the game could not start (exit status `status`): the page shows what
/// the game wrote on its error stream, in a card over the canvas.
void showStartFailure(int status);
/// Tells the page that the game has ended (the player quit): the page shows its closing card.
void showEnded(int status);

}  // namespace sc::web

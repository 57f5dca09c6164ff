#pragma once
// What differs in a browser tab: the page's animation frames drive the loop,
// the data folder lives in the browser's persistent storage (written back
// after every frame that changed it), and addresses open in a new tab.

#include <functional>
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

}  // namespace sc::web

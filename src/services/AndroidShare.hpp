#pragma once
// Send intents and screenshots shared by the sharing components: the calls
// through the bridge to Android classes, and the screenshot file.

#include <string>
#include <string_view>

#include "platform/AndroidBridge.hpp"
#include "platform/AppServices.hpp"

namespace share {

/// Static field `name` of android.content.Intent, e.g. "ACTION_SEND".
sc::JavaValue intentField(std::string_view name);
/// A new android.content.Intent; null off Android.
sc::JavaRef newIntent();
/// Calls `method` on `target` when there is one.
void call(const sc::JavaRef& target, std::string_view method, const std::vector<sc::JavaValue>& args);
/// Hands `intent` to "startActivity" of the current activity.
void startActivity(const sc::JavaValue& intent);

/// "yyyy-MM-dd-HHmmss.png" for the local time `t`.
std::string screenshotFileName(const sc::LocalTime& t);
/// Captures the screen into the screenshot file of the data folder; its full
/// path, or empty (with a log line) when it cannot be written.
std::string saveScreenshot();
/// Sends the picture at `path` with `message` as an image send intent.
void sendPicture(const std::string& path, const std::string& message);

}  // namespace share

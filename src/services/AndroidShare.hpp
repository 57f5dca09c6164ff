#pragma once
// Send intents and screenshots shared by the sharing components: the calls
// through the bridge to Android classes, and the screenshot file.

#include <functional>
#include <string>
#include <string_view>

#include "platform/AndroidBridge.hpp"
#include "platform/AppServices.hpp"
#include "platform/Routine.hpp"

namespace share {

/// Static field `name` of android.content.Intent, e.g. "ACTION_SEND".
sc::JavaValue intentField(std::string_view name);
/// A new android.content.Intent; null off Android.
sc::JavaRef newIntent();
/// Calls `method` on `target` when there is one.
void call(const sc::JavaRef& target, std::string_view method, const std::vector<sc::JavaValue>& args);
/// Hands `intent` to "startActivity" of the current activity.
void startActivity(const sc::JavaValue& intent);

/// `text` with every byte but the unreserved ones (letters, digits, "-._~") and those in `keep`
/// written as %XX: a name or path that cannot change the address it goes into.
std::string percentEncoded(std::string_view text, std::string_view keep = {});
/// The "file://" address of the file at `path` (its bytes percent-encoded, "/" kept).
std::string fileAddress(std::string_view path);
/// The store page of the app `appId`: the address set under `configKey` followed by the
/// percent-encoded id.
std::string storePage(const char* configKey, std::string_view appId);

/// "yyyy-MM-dd-HHmmss.png" for the local time `t`.
std::string screenshotFileName(const sc::LocalTime& t);
/// Captures the screen into the screenshot file of the data folder; its full
/// path, or empty (with a log line) when it cannot be written.
std::string saveScreenshot();
/// Sends the picture at `path` with `message` as an image send intent.
void sendPicture(const std::string& path, const std::string& message);
/// The capture routine of both screenshot buttons: `busy` is true until the picture is sent; it
/// waits for the end of the frame (the frame fully drawn), saves the screenshot and, outside the
/// editor, sends it with `message` as it reads then; `done` runs last, in the editor too. Both
/// references must outlive the routine (members of the component that runs it).
sc::Routine captureAndShare(bool& busy, const std::string& message, std::function<void()> done = {});

}  // namespace share

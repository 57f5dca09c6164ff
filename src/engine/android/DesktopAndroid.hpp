#pragma once
// The bridge to Android classes on a desktop, standing in for the phone:
// android.content.Intent (send intents and choosers), android.net.Uri.parse,
// the host activity's "startActivity" and java.lang.System "exit". A started
// intent is reported as the driver event {"intent": {...}} and handed to the
// desktop share handler: a text share goes to the clipboard, a picture share
// names the saved file. Off Android (another platform or the editor) it is
// not available and every call does nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AndroidBridge.hpp"
#include "platform/AppServices.hpp"

namespace sc {

/// What the desktop did with the last started send intent.
struct DesktopShare {
  enum class Kind { None, Text, Picture };
  Kind kind = Kind::None;
  std::string text;     // text share: the shared text; picture share: its message
  std::string path;     // picture share: the saved file's path
  std::string chooser;  // chooser title; empty when the intent had none
  std::string notice;   // short notice for the window to show
  uint64_t serial = 0;  // 1 for the first share, one more with each later one
};

class DesktopAndroid : public AndroidBridge {
 public:
  // Android's constant values.
  static constexpr const char* kActionSend = "android.intent.action.SEND";
  static constexpr const char* kActionChooser = "android.intent.action.CHOOSER";
  static constexpr const char* kExtraStream = "android.intent.extra.STREAM";
  static constexpr const char* kExtraText = "android.intent.extra.TEXT";
  static constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
  static constexpr const char* kExtraTitle = "android.intent.extra.TITLE";
  static constexpr const char* kExtraIntent = "android.intent.extra.INTENT";

  /// `app` receives the exit request; `log` names calls the desktop does not know.
  DesktopAndroid(AppControl& app, Log& log);

  /// True only while the app's platform is Android.
  bool available() const override;
  JavaRef create(std::string_view className, const std::vector<JavaValue>& args = {}) override;
  JavaValue getStatic(std::string_view className, std::string_view field) override;
  JavaValue callStatic(std::string_view className, std::string_view method,
                       const std::vector<JavaValue>& args = {}) override;

  /// The last share handed to the desktop (kind None before any); the window polls it.
  const DesktopShare& lastShare() const { return last_; }
  /// Every intent started so far, as printed in the driver event.
  const std::vector<nlohmann::json>& startedIntents() const { return started_; }

  /// Engine use: the host activity's "startActivity".
  void startActivity(const JavaValue& intent);
  /// Engine use: reports a call the desktop does not know.
  void unknown(const std::string& what);

 private:
  void handOver(const nlohmann::json& intent);

  AppControl& app_;
  Log& log_;
  JavaRef activity_;
  DesktopShare last_;
  std::vector<nlohmann::json> started_;
};

}  // namespace sc

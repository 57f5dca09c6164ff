// The desktop stand-in for Android's classes: availability by platform,
// intents and choosers, the current activity, System.exit and bad calls.
#include "engine/android/DesktopAndroid.hpp"

#include <gtest/gtest.h>

#include "support/GameRig.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

// Exercises the desktop version of the Android bridge by calling classes and members by name, as
// game code would. Calls go in through create, getStatic, callStatic and call, and their effects
// are read elsewhere: started intents in the sink, exit codes in the app, complaints in the log
// and the latest share in the bridge itself. The platform kind set on the app decides whether the
// bridge answers at all. The helper fetches the current activity, which is what starts an intent.
class DesktopAndroidTest : public GameRigTest {
 protected:
  JavaRef activity() { return std::get<JavaRef>(android.getStatic(kHostActivityClass, "currentActivity")); }
};

TEST_F(DesktopAndroidTest, AvailableOnlyOnAndroidAndSilentElsewhere) {
  EXPECT_TRUE(android.available());
  // The kind is changed on the running app, and the same bridge object must follow it without
  // being rebuilt.
  for (PlatformKind k : {PlatformKind::Other, PlatformKind::Editor}) {
    app.kind = k;
    EXPECT_FALSE(android.available());
    EXPECT_EQ(android.create("android.content.Intent"), nullptr);
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(android.getStatic("android.content.Intent", "ACTION_SEND")));
    // Off Android this must neither quit the app nor warn; both lists are checked after the loop,
    // for the two platforms together.
    android.callStatic("java.lang.System", "exit", {int32_t{0}});
  }
  EXPECT_TRUE(app.quitCodes.empty());
  EXPECT_TRUE(log.warnings.empty());
}

TEST_F(DesktopAndroidTest, IntentConstantsHaveAndroidsValues) {
  struct Case {
    const char *field, *value;
  };
  // The texts must match Android's own constants exactly, since they end up as the action and
  // extra keys of the reported intent.
  for (Case c :
       {Case{"ACTION_SEND", "android.intent.action.SEND"},
        Case{"EXTRA_STREAM", "android.intent.extra.STREAM"}, Case{"EXTRA_TEXT", "android.intent.extra.TEXT"},
        Case{"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
        Case{"EXTRA_TITLE", "android.intent.extra.TITLE"}})
    EXPECT_EQ(std::get<std::string>(android.getStatic("android.content.Intent", c.field)), c.value);
}

TEST_F(DesktopAndroidTest, StartedIntentIsReportedAndTheLastTypeAndExtraWin) {
  JavaRef intent = android.create("android.content.Intent");
  JavaValue self = intent->call("setAction", {std::string("android.intent.action.SEND")});
  // Compares references, so it must be the very same object and not a copy; that is what makes
  // chained setter calls work.
  EXPECT_EQ(std::get<JavaRef>(self), intent) << "setters return the intent";
  intent->call("setType", {std::string("text/plain")});
  intent->call("putExtra", {std::string("android.intent.extra.TEXT"), std::string("one")});
  // The same key is put twice and the type set twice, so the report must hold "two" and
  // "image/jpeg" and no trace of the earlier values.
  intent->call("putExtra", {std::string("android.intent.extra.TEXT"), std::string("two")});
  intent->call("setType", {std::string("image/jpeg")});
  activity()->call("startActivity", {intent});
  ASSERT_EQ(sink.with("intent").size(), 1u);
  // The chooser is null because the intent goes straight to startActivity.
  EXPECT_EQ(sink.with("intent")[0], (json{{"action", "android.intent.action.SEND"},
                                          {"type", "image/jpeg"},
                                          {"extras", {{"android.intent.extra.TEXT", "two"}}},
                                          {"chooser", nullptr}}));
  // The first share of the rig has serial 1.
  EXPECT_EQ(android.lastShare().serial, 1u);
  EXPECT_EQ(android.lastShare().notice, "Copied to the clipboard: two");
}

TEST_F(DesktopAndroidTest, SystemExitAsksTheAppToQuitWithItsCode) {
  android.callStatic("java.lang.System", "exit", {int32_t{3}});
  EXPECT_EQ(app.quitCodes, std::vector<int>{3});
}

TEST_F(DesktopAndroidTest, UnknownClassesMembersAndBadArgumentsAreNamedInTheLog) {
  EXPECT_EQ(android.create("android.widget.Toast"), nullptr);
  // The result is not looked at here; only the warning it leaves counts.
  android.getStatic("android.content.Intent", "ACTION_VIEW");
  android.callStatic("android.net.Uri", "parse", {int32_t{4}});
  // The class is known, but putExtra gets one number instead of a key and a value.
  android.create("android.content.Intent")->call("putExtra", {int32_t{1}});
  activity()->call("startActivity", {std::string("not an intent")});
  // Stops the test when the count is off, as the checks below index the list. The five warnings
  // stand in the order of the five calls above.
  ASSERT_EQ(log.warnings.size(), 5u);
  EXPECT_NE(log.warnings[0].find("android.widget.Toast"), std::string::npos);
  EXPECT_NE(log.warnings[1].find("ACTION_VIEW"), std::string::npos);
  EXPECT_NE(log.warnings[2].find("parse"), std::string::npos);
  EXPECT_NE(log.warnings[3].find("putExtra"), std::string::npos);
  EXPECT_NE(log.warnings[4].find("startActivity"), std::string::npos);
  // The startActivity call with a text argument must not report an intent.
  EXPECT_TRUE(sink.with("intent").empty());
}

}  // namespace
}  // namespace sc::test

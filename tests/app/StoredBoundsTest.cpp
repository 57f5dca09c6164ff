// Out-of-range stored values, through the real binary: every scene that reads
// them starts and plays on, and a warning names the key and the value.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

// The scenes that read stored values, each with the presses that make it read them.
struct SceneRun {
  // Also what sceneOf() matches a case against. Its start decides the scene loaded: names
  // beginning with "MainMenu" load MainMenu, the others Scene_1.
  const char* name;  // the test label
  // Stored as "Mode" before the load. It also chooses between the key pairs LevelIndex/LevelIndex2
  // and Levels/Levels2, and what "{2}" turns into.
  int mode;
  // Driver commands, one to a line. The text must end in a newline, because the test appends its
  // closing queries straight after it.
  const char* play;  // after the scene's load
};

// "{2}" marks a method name that differs by mode: the test makes it RecieveCall in mode 1 and
// RecieveCall2 in mode 2.
const char* const kLevelPlay =
    "run 7\n"
    "call LevelManager.RecieveCall{2}\n"
    "run 2\n"
    "press /Canvas/GamePlayPanel/Pause\npress /Canvas/PausePanel/Resume\n"
    "call LevelManager.ShowLevelCompleted\npress /Canvas/CompletePanel/Next\n"
    "run 1.5\n";

// The daily wheel's spin, then the continue button of the mode's level panel.
const char* const kMenuPlay =
    "run 1\n"
    "call CollionEnter.spin (/Canvas/MenuPanel/DailyReward/TapHint/SpinButton)\n"
    "run 1\n"
    "call MainMenuScript.OnClickNextLevel{2}\n"
    "run 3\n";

// Two scenes, each run in both modes; the "2" in MainMenu2 marks the second mode, not another
// scene.
const SceneRun kScenes[] = {
    {"Delivery", 1, kLevelPlay},
    {"Parking", 2, kLevelPlay},
    {"MainMenu", 1, kMenuPlay},
    {"MainMenu2", 2, kMenuPlay},
};

// One row is one test: the value replaces a good one in the store before the scene loads.
struct BadValue {
  const char* scene;  // a name of kScenes
  const char* key;    // "{L}" stands for the mode's level key, "{P}" for its progress key
  int64_t value;
  bool warns;  // a warning naming key and value is expected
};

// Found by GoogleTest through the argument's type. It prints the placeholder unresolved, as in
// "Parking {L} = 21".
void PrintTo(const BadValue& c, std::ostream* os) { *os << c.scene << " " << c.key << " = " << c.value; }

// Held in 64 bits so that caseName() can negate the lowest value: 2147483648 does not fit in 32.
constexpr int64_t kMin = INT32_MIN, kMax = INT32_MAX;

// Levels run from 1 to 20, so 0 and 21 are the closest bad numbers on either side. A `warns` of
// false means that no warning is demanded; one that appears does not fail the test.
const BadValue kCases[] = {
    // The level scene indexes its per-level arrays by the level number and its carts by "CartNo".
    {"Delivery", "{L}", -1, true},
    {"Delivery", "{L}", 0, true},
    {"Delivery", "{L}", 21, true},
    {"Delivery", "{L}", 999, true},
    {"Delivery", "{L}", kMax, true},
    {"Delivery", "{L}", kMin, true},
    {"Delivery", "CartNo", -1, true},
    {"Delivery", "CartNo", 7, true},
    {"Delivery", "CartNo", 100, true},
    {"Parking", "{L}", -1, true},
    {"Parking", "{L}", 0, true},
    {"Parking", "{L}", 21, true},
    {"Parking", "{L}", 999, true},
    {"Parking", "{L}", kMax, true},
    {"Parking", "{L}", kMin, true},
    {"Parking", "CartNo", -1, true},
    {"Parking", "CartNo", 7, true},
    {"Parking", "CartNo", 100, true},
    // The menu bounds progress and level numbers itself; continue then starts a playable level.
    {"MainMenu", "{P}", -1, true},
    {"MainMenu2", "{P}", -1, true},
    {"MainMenu", "{P}", kMin, true},
    {"MainMenu2", "{P}", kMax, false},
    {"MainMenu", "{L}", -1, false},
    {"MainMenu", "{L}", 21, false},
    {"MainMenu", "{L}", 999, false},
    {"MainMenu", "{L}", kMax, false},
    {"MainMenu2", "{L}", kMin, false},
    {"MainMenu2", "{L}", 21, false},
    {"MainMenu", "timetoSpin", 0, true},
    {"MainMenu", "timetoSpin", 8, true},
    {"MainMenu", "timetoSpin", kMin, true},
    {"MainMenu", "SpinDay", kMin, false},
    {"MainMenu", "SpinDay", kMax, false},
    // The menu's continue carries a bad cart number into the level scene.
    {"MainMenu", "CartNo", -1, true},
    {"MainMenu2", "CartNo", 7, true},
};

// Compares as std::string, since the two names are separate char pointers. The reference stays
// valid because kScenes is a constant at namespace scope.
const SceneRun& sceneOf(const BadValue& c) {
  for (const SceneRun& s : kScenes)
    if (std::string(s.name) == c.scene) return s;
  // A case naming an unknown scene fails its test here instead of running with some other scene's
  // script.
  throw std::logic_error(std::string("no scene row ") + c.scene);
}

// Resolves the placeholders by mode: "{L}" of a Parking case is LevelIndex2, "{P}" of a MainMenu
// case is Levels. Other keys, such as CartNo, pass through unchanged.
std::string keyOf(const BadValue& c) {
  const int mode = sceneOf(c).mode;
  std::string key = c.key;
  if (key == "{L}") return mode == 1 ? "LevelIndex" : "LevelIndex2";
  if (key == "{P}") return mode == 1 ? "Levels" : "Levels2";
  return key;
}

// Searches from the start again after each replacement, so `to` must not contain `from`, and
// `from` must not be empty, or the loop would not end. An empty `to` simply deletes the marker.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  return text;
}

class StoredBoundsTest : public ::testing::TestWithParam<BadValue> {};

// Builds one script from the case, runs it in a new data folder and judges the output lines: first
// that the run reached its end, then the warning, the coins and, for the menu, the level reached.
TEST_P(StoredBoundsTest, SceneStartsAndPlaysOnWithAWarning) {
  const BadValue& c = GetParam();
  const SceneRun& scene = sceneOf(c);
  // rfind with position 0 can match at the very start alone, which makes it a prefix test; the
  // same idiom is used for the log lines and keys below.
  const bool menu = std::string(scene.name).rfind("MainMenu", 0) == 0;
  const std::string key = keyOf(c), levelKey = scene.mode == 1 ? "LevelIndex" : "LevelIndex2";
  // Good values are stored first and the bad one last, so it wins when the key is the same: for
  // Delivery with level 21, LevelIndex is set to 3 and then to 21. All of this precedes the load,
  // as the scene reads the store when it starts. The closing queries answer in a fixed order,
  // level key first and TotalSP last, which the checks below rely on.
  std::string script = "store Mode " + std::to_string(scene.mode) + "\nstore " + levelKey +
                       " 3\nstore CartNo 0\nstore CurrentDay 1\nstore " + key + " " +
                       std::to_string(c.value) + "\nload " + (menu ? "MainMenu" : "Scene_1") + "\n" +
                       replaced(scene.play, "{2}", scene.mode == 2 ? "2" : "") + "scene\nstore " + levelKey +
                       "\nstore TotalSP\n";
  TempDir data;
  DriverResult r = runDriver(script, {data.path(), {"--scene", "none"}});
  SCOPED_TRACE(script + r.stderrText);
  ASSERT_EQ(r.status, 0);
  // The script asks for the scene once, at its end, so one answer proves it got that far. It is an
  // ASSERT because the later checks index into these answers.
  ASSERT_EQ(r.with("scene").size(), 1u) << "the game stopped before the end of the script";
  for (const json& e : r.errors()) ADD_FAILURE() << e.dump();
  // The text a warning must begin with, for example "CartNo = 7". Since " = " follows the key at
  // once, a message about LevelIndex2 is not taken for one about LevelIndex.
  const std::string named = key + " = " + std::to_string(c.value);
  bool warned = false;
  for (const json& l : r.with("log")) warned = warned || l["log"].get<std::string>().rfind(named, 0) == 0;
  if (c.warns) {
    EXPECT_TRUE(warned) << "no warning naming " << named;
  }
  // The last store answer is the TotalSP query.
  EXPECT_GE(r.with("store").back()["value"].get<int64_t>(), 0) << "coins went negative";
  // The wheel's keys, timetoSpin and SpinDay, end here. Cart, progress and level cases go on,
  // because they bear on what continue starts.
  if (menu && key != "CartNo" && key.rfind("Levels", 0) != 0 && key.rfind("LevelIndex", 0) != 0) return;
  if (menu) {
    // Continue chose a playable level and the level scene came up.
    int32_t level = r.with("store")[0]["value"];
    // Read back after continue was called, so a stored 999 must by now have given way to a number
    // from 1 to 20.
    EXPECT_GE(level, 1);
    EXPECT_LE(level, 20);
    EXPECT_EQ(r.with("scene")[0]["scene"], "Scene_1");
  }
}

// Test names may hold letters, digits and underscores, so the minus sign and the braces are spelt
// out: "{L}" at -1 for Delivery becomes Delivery_Level_minus1. Names must also be unique, so no
// two rows may share scene, key and value.
std::string caseName(const ::testing::TestParamInfo<BadValue>& info) {
  std::string v =
      info.param.value < 0 ? "minus" + std::to_string(-info.param.value) : std::to_string(info.param.value);
  std::string key =
      info.param.key[0] == '{' ? (info.param.key[1] == 'L' ? "Level" : "Progress") : info.param.key;
  return std::string(info.param.scene) + "_" + key + "_" + v;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, StoredBoundsTest, ::testing::ValuesIn(kCases), caseName);

// Runs `script` from no scene in a fresh data folder.
DriverResult play(const std::string& script) {
  // The folder goes when this function returns, so a test can look only at the driver's result;
  // stored values have to be queried within the script.
  TempDir data;
  return runDriver(script, {data.path(), {"--scene", "none"}});
}

// `n` counts the answers to store queries from 0, in script order; commands that set a value are
// not counted. at() throws if there are too few answers.
int64_t storedAt(const DriverResult& r, size_t n) { return r.with("store").at(n)["value"].get<int64_t>(); }

// The skip is confirmed once in the panel and then called twice more directly, before restart and
// resume are pressed, so a repeated charge or scene load would show in the totals.
TEST(LevelExit, SkipOnTheLastLevelThenRestartChargesOnceAndReachesTheMenu) {
  DriverResult r = play(
      "store TotalSP 1000\nstore Mode 1\nstore LevelIndex 20\nstore Levels 20\nload Scene_1\nrun 1\n"
      "press /Canvas/GamePlayPanel/Pause\n"
      "press /Canvas/PausePanel/Skip\npress /Canvas/SkipConfirm/Box/Yes\n"
      "call LevelManager.SkipLevel\ncall LevelManager.SkipLevel\n"
      "press /Canvas/PausePanel/Restart\npress /Canvas/PausePanel/Resume\n"
      "run 1.5\nscene\nstore TotalSP\nstore LevelIndex\nstore Levels\n");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(r.errors().empty());
  ASSERT_EQ(r.with("scene").size(), 1u);
  EXPECT_EQ(r.with("scene")[0]["scene"], "MainMenu");
  // 1000 less a single charge of 100; a charge for each of the three skips would leave 700.
  EXPECT_EQ(storedAt(r, 0), 900);
  // The skip itself keeps its stored effect: level number and progress one past the last level.
  EXPECT_EQ(storedAt(r, 1), 21);
  EXPECT_EQ(storedAt(r, 2), 21);
  EXPECT_EQ(r.with("loaded").size(), 2u) << "one load of the level scene, one of the menu";
}

// Every reference the level controller reads, set to none while the level runs.
const char* const kLevelReferences[] = {
    "callpanel",      "LoadingPanel", "timeObj",    "timerScript", "CameraPannel", "PausePannel",
    "Complete_Panel", "OverPanel",    "JingleBell", "BgSound",     "SoundOn",      "SoundOff",
    "EnoughCoin",     "Levelreward",  "TimeReward", "TotalReward", "CallingKid",   "SkipConfirm",
};

class EmptyReferenceTest : public ::testing::TestWithParam<const char*> {};

// Empties one reference right after the load, then drives the level through call, camera, sound,
// pause, skip, completion and failure, so that the field is used somewhere on the way.
TEST_P(EmptyReferenceTest, LevelPlaysOnWithAWarning) {
  const std::string field = GetParam();
  DriverResult r = play(
      "store TotalSP 0\nstore Mode 1\nstore LevelIndex 2\nload Scene_1\nset LevelManager." + field +
      " null\nrun 7\npress /Canvas/CallPanel/Answer\nrun 1\npress /Canvas/GamePlayPanel/Camera\n"
      "press /Canvas/SoundOn\npress /Canvas/SoundOff\npress /Canvas/GamePlayPanel/Pause\n"
      "press /Canvas/PausePanel/Skip\npress /Canvas/SkipConfirm/Box/Yes\npress /Canvas/PausePanel/Resume\n"
      "call LevelManager.jingel\n"
      "call LevelManager.Sound\ncall LevelManager.ShowLevelCompleted\ncall LevelManager.x2Vedio\n"
      "set LevelManager.OnlyOnce true\ncall LevelManager.ShowLevelFailed\npress "
      "/Canvas/CompletePanel/Next\nrun 1.5\nscene\n");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  for (const json& e : r.errors()) ADD_FAILURE() << e.dump();
  EXPECT_EQ(r.with("scene").size(), 1u) << "the game stopped before the end of the script";
  // Also proves that the script reached code reading the field; a newly listed reference needs a
  // step here that uses it.
  EXPECT_GE(r.logCount("LevelManager." + field + " is empty"), 1);
}

INSTANTIATE_TEST_SUITE_P(LevelManager, EmptyReferenceTest, ::testing::ValuesIn(kLevelReferences),
                         [](const auto& info) { return std::string(info.param); });

// The references that took the game down when set to none while a level plays, in both
// scenes that play levels: the call, the countdown and the hand-over then run to the end.
struct EmptiedWhilePlaying {
  const char* scene;
  const char* field;  // a driver path to the reference
};

// The paths must belong to the level the test starts: LevelIndex 2 goes with Level2 and
// DeliveryRoute2, while the variant's Level1 button goes with Level0 and VariantRoute0.
const EmptiedWhilePlaying kEmptied[] = {
    {"Scene_1", "GameTime.TimeR"},
    {"Scene_1", "LevelPlayScript@(/DeliveryLevels/Level2).MapCamera"},
    {"Scene_1", "LevelPlayScript@(/DeliveryLevels/Level2).LevelComplete"},
    {"Scene_1", "TriggerPathComplete@(/DeliveryRoute2/Delivery).Boy"},
    {"Variant", "GameTime.TimeR"},
    {"Variant", "LevelPlayScript@(/VariantLevels/Level0).MapCamera"},
    {"Variant", "LevelPlayScript@(/VariantLevels/Level0).LevelComplete"},
    {"Variant", "TriggerPathComplete@(/VariantRoute0/Delivery).Boy"},
};

void PrintTo(const EmptiedWhilePlaying& c, std::ostream* os) { *os << c.scene << " " << c.field; }

class EmptiedWhilePlayingTest : public ::testing::TestWithParam<EmptiedWhilePlaying> {};

TEST_P(EmptiedWhilePlayingTest, TheLevelPlaysToItsEnd) {
  const EmptiedWhilePlaying& c = GetParam();
  const bool variant = std::string(c.scene) == "Variant";
  const std::string route = variant ? "/VariantRoute0/Delivery" : "/DeliveryRoute2/Delivery";
  // The variant is clicked through its menu and given 3.1 seconds before the reference is emptied,
  // while Scene_1 is loaded straight into the level.
  const std::string start = variant ? "load Variant\npress /MenuCanvas/MainPanel/PlayButton\n"
                                      "press /MenuCanvas/GaragePanel/Select\n"
                                      "press /MenuCanvas/LevelPanel/Levels/Level1\nrun 3.1\n"
                                    : "store Mode 1\nstore LevelIndex 2\nload Scene_1\n";
  const std::string answer = variant ? "/GameCanvas/CallPanel/Answer" : "/Canvas/CallPanel/Answer";
  // The reference is emptied once the level is up. The script then answers the call and puts the
  // player into the delivery trigger, so that the hand-over runs too.
  DriverResult r = play(start + "set " + c.field + " null\nrun 6.5\npress " + answer + "\nrun 2\nenter (" +
                        route + ") Player\nrun 3\nscene\n");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  for (const json& e : r.errors()) ADD_FAILURE() << e.dump();
  EXPECT_EQ(r.with("scene").size(), 1u) << "the game stopped before the end of the script";
  // Keeps the last dot: "GameTime.TimeR" gives ".TimeR". With the dot, ".Boy" cannot match the
  // tail of a longer field name.
  const std::string field = std::string(c.field).substr(std::string(c.field).rfind('.'));
  bool warned = false;
  for (const json& l : r.with("log"))
    warned |= l["log"].get<std::string>().find(field + " is empty") != std::string::npos;
  EXPECT_TRUE(warned) << "no warning names " << field;
}

INSTANTIATE_TEST_SUITE_P(LevelReferences, EmptiedWhilePlayingTest, ::testing::ValuesIn(kEmptied),
                         [](const auto& info) {
                           std::string name = std::string(info.param.scene) + "_" + info.param.field;
                           // Each character a test name cannot hold becomes an underscore, so the
                           // first row is Scene_1_GameTime_TimeR. The cast is needed because
                           // isalnum is undefined for negative char values.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The balance starts 47 below the 32-bit maximum of 2147483647, so a credit above 47 would
// overflow unless it is capped.
TEST(CoinLimit, EveryCreditStopsAtTheLargestBalance) {
  constexpr const char* kNearLimit = "store TotalSP 2147483600\n";
  // The balance is set back before each of the four parts, so one capped credit cannot hide
  // another. The last part makes two calls, completion and x2Vedio, before its single query.
  DriverResult r =
      play(std::string("store CurrentDay 1\nstore timetoSpin 7\nload MainMenu\nrun 1\n") + kNearLimit +
           "call MainMenuScript.GetReward100\nstore TotalSP\n" + kNearLimit +
           "call MainMenuScript.ActualSpin\nrun 5.5\nstore TotalSP\n" + kNearLimit +
           "call CollionEnter.spin (/Canvas/MenuPanel/DailyReward/TapHint/SpinButton)\nstore TotalSP\n" +
           kNearLimit +
           "store Mode 2\nstore LevelIndex2 20\nload Scene_1\nrun 1\n"
           "call LevelManager.ShowLevelCompleted\ncall LevelManager.x2Vedio\nstore TotalSP\n");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  for (const json& e : r.errors()) ADD_FAILURE() << e.dump();
  ASSERT_EQ(r.with("store").size(), 4u);
  // Exact equality also catches a credit that is refused near the limit, which would leave
  // 2147483600.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(storedAt(r, i), INT32_MAX) << "credit " << i;
}

}  // namespace
}  // namespace sc::test

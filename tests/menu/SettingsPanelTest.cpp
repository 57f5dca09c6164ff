// The settings panel of the menu and of the pause panel, played through the
// headless driver: values shown, applied at once, kept across a restart.
#include <gtest/gtest.h>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

// Drives whole runs of the game with text scripts and checks the answers they leave. A test hands
// a script and a data folder to play, which reports a bad exit or an error answer as a failure and
// returns the result. The answers are then looked up by the same text that asked for them, plus an
// index when a script asks more than once. kValues and values belong together: one asks for the
// seven rows of the panel, the other reads the answers of one round. What is kept between runs
// lives in the data folder alone, so a restart is simply a second play on the same folder.
DriverResult play(const std::string& data, const std::string& script) {
  // No scene is chosen on the command line, so a script can write stored values before its own
  // load line.
  DriverResult r = runDriver(script, {data, {"--scene", "none"}});
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
  // stand in a function that returns a result.
  EXPECT_EQ(r.status, 0) << r.stderrText;
  for (auto& e : r.errors()) ADD_FAILURE() << e.dump();
  return r;
}

// The text after "get " must match, character for character, the keys that values builds, or the
// answers are not found. The closing line break lets another command follow directly when scripts
// are joined.
const char* kValues = R"(get (/Canvas/SettingsPanel/Box/MusicVolume/Value).text
get (/Canvas/SettingsPanel/Box/EffectsVolume/Value).text
get (/Canvas/SettingsPanel/Box/FullScreen/Value).text
get (/Canvas/SettingsPanel/Box/PictureQuality/Value).text
get (/Canvas/SettingsPanel/Box/ShowMap/Value).text
get (/Canvas/SettingsPanel/Box/MapNorthUp/Value).text
get (/Canvas/SettingsPanel/Box/InvertSteering/Value).text
)";

// The round counts from 0 and picks which printing of kValues to read: 0 is the first time the
// script asked, 1 the second.
std::vector<std::string> values(const DriverResult& r, size_t round) {
  std::vector<std::string> out;
  // The order here fixes the order of the expected lists in the tests.
  for (const char* row : {"MusicVolume", "EffectsVolume", "FullScreen", "PictureQuality", "ShowMap",
                          "MapNorthUp", "InvertSteering"})
    out.push_back(r.get(std::string("(/Canvas/SettingsPanel/Box/") + row + "/Value).text", round));
  return out;
}

TEST(SettingsPanel, FromTheMenuEachChangeIsShownAppliedAtOnceAndKeptForTheNextRun) {
  TempDir dir;
  // The script asks for the rows before and after the presses, so round 0 holds the defaults and
  // round 1 the changes. A store line with a key alone reads the value back.
  DriverResult first = play(dir.path(), std::string(R"(load MainMenu
run 1
press /Canvas/MenuPanel/SettingsButton
get (/Canvas/SettingsPanel).shown
)") + kValues + R"(press /Canvas/SettingsPanel/Box/MusicVolume/Lower
press /Canvas/SettingsPanel/Box/MusicVolume/Lower
press /Canvas/SettingsPanel/Box/EffectsVolume/Raise
press /Canvas/SettingsPanel/Box/FullScreen/Raise
press /Canvas/SettingsPanel/Box/PictureQuality/Lower
press /Canvas/SettingsPanel/Box/ShowMap/Raise
press /Canvas/SettingsPanel/Box/MapNorthUp/Lower
press /Canvas/SettingsPanel/Box/InvertSteering/Lower
)" + kValues + R"(get audio.music
get audio.effects
get screen.fullscreen
get screen.share
store MusicVolume
store ShowMap
store MapNorthUp
press /Canvas/SettingsPanel/Box/Close
get (/Canvas/SettingsPanel).shown
)");
  EXPECT_EQ(first.get("(/Canvas/SettingsPanel).shown", 0), true);
  EXPECT_EQ(values(first, 0), (std::vector<std::string>{"10", "10", "OFF", "100 %", "ON", "OFF", "OFF"}))
      << "the defaults";
  // Music goes down twice, 10 to 8, while effects is raised at 10 and stays there. MapNorthUp and
  // InvertSteering are pressed with Lower and still go from OFF to ON, so either button turns a
  // switch over.
  EXPECT_EQ(values(first, 1), (std::vector<std::string>{"8", "10", "ON", "90 %", "OFF", "ON", "ON"}))
      << "volumes stop at their ends, switches turn over";
  // The row's 8 of 10 reaches the mixer as 0.8; the tolerance allows for floating-point rounding.
  EXPECT_NEAR(first.get("audio.music").get<double>(), 0.8, 1e-6);
  EXPECT_EQ(first.get("audio.effects"), 1);
  EXPECT_EQ(first.get("screen.fullscreen"), true);
  EXPECT_NEAR(first.get("screen.share").get<double>(), 0.9, 1e-6);
  // The store answers come in script order: MusicVolume, ShowMap, MapNorthUp. The volume is kept
  // as the step 8, not as 0.8.
  EXPECT_EQ(first.with("store")[0]["value"], 8);
  EXPECT_EQ(first.with("store")[1]["value"], 0) << "the map hidden is stored as 0";
  EXPECT_EQ(first.with("store")[2]["value"], 1) << "north up is stored as 1";
  EXPECT_EQ(first.get("(/Canvas/SettingsPanel).shown", 1), false);

  // The next run, in the level scene: the stored choices are in force before the panel opens.
  DriverResult next = play(dir.path(), std::string(R"(store Mode 1
store LevelIndex 1
load Scene_1
run 1
get audio.music
get screen.fullscreen
get screen.share
press /Canvas/GamePlayPanel/Pause
press /Canvas/PausePanel/Settings
)") + kValues);
  EXPECT_NEAR(next.get("audio.music").get<double>(), 0.8, 1e-6);
  EXPECT_EQ(next.get("screen.fullscreen"), true);
  EXPECT_NEAR(next.get("screen.share").get<double>(), 0.9, 1e-6);
  // Round 0 again, since this is a new run with its own answers; the pause panel must show what
  // the menu's panel left.
  EXPECT_EQ(values(next, 0), (std::vector<std::string>{"8", "10", "ON", "90 %", "OFF", "ON", "ON"}));
}

TEST(SettingsPanel, RaisingAVolumeWhileTheSoundIsSwitchedOffTurnsTheSoundBackOn) {
  TempDir dir;
  // Pressing SoundOn switches the sound off. The effects volume then goes from 10 to 9 and back to
  // 10, with the overall volume read after each step.
  DriverResult r = play(dir.path(), R"(load MainMenu
run 1
press /Canvas/MenuPanel/SoundOn
get audio.volume
press /Canvas/MenuPanel/SettingsButton
press /Canvas/SettingsPanel/Box/EffectsVolume/Lower
get audio.volume
press /Canvas/SettingsPanel/Box/EffectsVolume/Raise
get audio.volume
get (/Canvas/MenuPanel/SoundOn).shown
get (/Canvas/MenuPanel/SoundOff).shown
)");
  EXPECT_EQ(r.get("audio.volume", 0), 0);
  EXPECT_EQ(r.get("audio.volume", 1), 0) << "lowering keeps the switch off";
  EXPECT_EQ(r.get("audio.volume", 2), 1);
  EXPECT_EQ(r.get("(/Canvas/MenuPanel/SoundOn).shown"), true);
  EXPECT_EQ(r.get("(/Canvas/MenuPanel/SoundOff).shown"), false);
}

TEST(SettingsPanel, TheControlsAndCreditsPagesOpenFromThePanelAndTheirCloseReturnsToIt) {
  TempDir dir;
  // Credits is left open on purpose before OpenPage 7, so that its second shown answer can only
  // turn false through that call.
  DriverResult r = play(dir.path(), R"(load MainMenu
run 1
press /Canvas/MenuPanel/SettingsButton
press /Canvas/SettingsPanel/Box/Controls
get (/Canvas/ControlsPanel).shown
press /Canvas/ControlsPanel/Box/Close
get (/Canvas/ControlsPanel).shown
get (/Canvas/SettingsPanel).shown
press /Canvas/SettingsPanel/Box/Credits
get (/Canvas/CreditsPanel).shown
get (/Canvas/CreditsPanel/Box/Text).text
call SettingsPanel.OpenPage 7
get (/Canvas/CreditsPanel).shown
)");
  EXPECT_EQ(r.get("(/Canvas/ControlsPanel).shown", 0), true);
  EXPECT_EQ(r.get("(/Canvas/ControlsPanel).shown", 1), false);
  EXPECT_EQ(r.get("(/Canvas/SettingsPanel).shown"), true) << "back on the settings";
  EXPECT_EQ(r.get("(/Canvas/CreditsPanel).shown", 0), true);
  std::string credits = r.get("(/Canvas/CreditsPanel/Box/Text).text");
  for (const char* named : {"SDL2 (zlib", "Bullet Physics (zlib", "SQLite (public domain", "DejaVu Sans"})
    EXPECT_NE(credits.find(named), std::string::npos) << named;
  EXPECT_EQ(r.get("(/Canvas/CreditsPanel).shown", 1), false) << "no page 7: every page hidden";
}

}  // namespace
}  // namespace sc::test

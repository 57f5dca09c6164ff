// The variant's gameplay controller through the driver with the real scene:
// set-up, rewards and progress, skip, the double-reward video, pause and
// the call, the camera toggle, the race pedal and the last level.
#include <string>
#include <vector>

#include "variant/VariantRun.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

// Every script passed to level() begins 3.1 seconds after Play, so the times in the tests count
// from there. The `before` text is handed on separately, for values that must be stored ahead of
// the menu calls.
class ButtonCodeTest : public VariantRun {
 protected:
  /// Plays level `level` straight on the gameplay canvas (as after a restart), then `script`.
  DriverResult level(int level, const std::string& script, const std::string& before = "") {
    return play("call MainMenuCode.SelectLevel " + std::to_string(level) +
                    "\ncall MainMenuCode.Play\nrun 3.1\n" + script,
                before);
  }
};

// The rewards of level index L: 400 + 50 per even and 100 per odd i in 0..L; 170 + 30(L + 1).
struct Reward {
  // Index 3, for example, pays 400 + 50 + 100 + 50 + 100 = 700 for the level and 170 + 30 * 4 =
  // 290 for time.
  int index, levelReward, timeReward;
};

class Completion : public ButtonCodeTest, public ::testing::WithParamInterface<Reward> {};

// The script completes the level, reads everything, then completes it again and fails it. Reading
// TotalSP a second time shows that neither late call pays or takes anything.
TEST_P(Completion, PaysTheLevelsRewardsAndOpensTheNextLevel) {
  const Reward c = GetParam();
  DriverResult r = level(c.index, R"(
call ButtonCode.ShowLevelCompleted
store TotalSP
store LevelReward
store TimeReward
store LevelIndex
get ButtonCode.Levelreward.text
get ButtonCode.TimeReward.text
get ButtonCode.TotalReward.text
get ButtonCode.Complete_Panel.shown
get ButtonCode.InHousePanal.shown
call ButtonCode.ShowLevelCompleted
call ButtonCode.ShowLevelFailed
store TotalSP
get ButtonCode.OverPanel.shown
)",
                         "store TotalSP 1000");
  expectClean(r);
  const int total = c.levelReward + c.timeReward;
  // The values come in the order of the script's reads: TotalSP, LevelReward, TimeReward,
  // LevelIndex and TotalSP again. For index 0 that is 1650, 450, 200, 1, 1650.
  EXPECT_EQ(storedValues(r),
            (std::vector<int>{1000 + total, c.levelReward, c.timeReward, c.index + 1, 1000 + total}));
  EXPECT_EQ(r.get("ButtonCode.Levelreward.text"), std::to_string(c.levelReward));
  EXPECT_EQ(r.get("ButtonCode.TimeReward.text"), std::to_string(c.timeReward));
  EXPECT_EQ(r.get("ButtonCode.TotalReward.text"), std::to_string(total));
  EXPECT_EQ(r.get("ButtonCode.Complete_Panel.shown"), true);
  EXPECT_EQ(r.get("ButtonCode.InHousePanal.shown"), true);
  EXPECT_EQ(r.get("ButtonCode.OverPanel.shown"), false) << "failure after completion changes nothing";
  // The exact count matters: a second completion or a failure that reported itself would add a
  // fourth event.
  EXPECT_EQ(r.with("event").size(), 3u) << "Version 14, level_start, level_complete";
  // The event carries the index plus one, so playing index 0 reports 1.
  bool completeEvent = false;
  for (auto& e : r.with("event"))
    if (e["event"] == "level_complete") completeEvent = e["level_index"] == c.index + 1;
  EXPECT_TRUE(completeEvent);
}

INSTANTIATE_TEST_SUITE_P(Levels, Completion,
                         ::testing::Values(Reward{0, 450, 200}, Reward{3, 700, 290}, Reward{10, 1200, 500},
                                           Reward{19, 1900, 770}),
                         [](const auto& info) { return "Index" + std::to_string(info.param.index); });

struct Progress {
  const char* name;
  int levels, index;  // stored "Levels" and the level played
  int levelsAfter, indexAfter;
};

class ProgressRule : public ButtonCodeTest, public ::testing::WithParamInterface<Progress> {};

// The expected "Levels" is the larger of its old value and the played index plus one.
TEST_P(ProgressRule, CompletionAdvancesTheLevelAndRaisesLevelsOnlyWhenItCaughtUp) {
  const Progress p = GetParam();
  // The menu opens every level ("Levels" = 19) at creation, so the stored progress is set afterwards.
  DriverResult r =
      level(p.index, "store Levels " + std::to_string(p.levels) +
                         "\ncall ButtonCode.ShowLevelCompleted\nstore Levels\nstore LevelIndex\n");
  expectClean(r);
  // Only the two reads at the end of the script count here; the line that writes "Levels" adds no
  // value.
  EXPECT_EQ(storedValues(r), (std::vector<int>{p.levelsAfter, p.indexAfter}));
}

// The rows lie on both sides of the rule: 10 stays 10 after index 3, 5 becomes 6 after index 5,
// and 2 jumps to 8 after index 7. "CaughtUp" is the boundary, where the new index 4 equals the
// stored 4 and nothing is raised.
INSTANTIATE_TEST_SUITE_P(Rule, ProgressRule,
                         ::testing::Values(Progress{"BelowLevels", 10, 3, 10, 4},
                                           Progress{"AtLevels", 5, 5, 6, 6},
                                           Progress{"AboveLevels", 2, 7, 8, 8},
                                           Progress{"CaughtUp", 4, 3, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A skip costs 100 coins, so 99 is just one short. The notice is read at 0, 4.9 and 5.1 seconds,
// which brackets its five seconds closely.
TEST_F(ButtonCodeTest, SkipWithTooFewCoinsShowsTheNoticeFiveSecondsAndKeepsThem) {
  DriverResult r = level(4, R"(
call ButtonCode.SkipLevel
get ButtonCode.EnoughCoin.shown
run 4.9
get ButtonCode.EnoughCoin.shown
run 0.2
get ButtonCode.EnoughCoin.shown
store TotalSP
store LevelIndex
scene
)",
                         "store TotalSP 99");
  expectClean(r);
  EXPECT_EQ(r.get("ButtonCode.EnoughCoin.shown", 0), true);
  EXPECT_EQ(r.get("ButtonCode.EnoughCoin.shown", 1), true);
  EXPECT_EQ(r.get("ButtonCode.EnoughCoin.shown", 2), false);
  EXPECT_EQ(storedValues(r), (std::vector<int>{99, 4}));
  // The single load is the one that started the run.
  EXPECT_EQ(r.with("loaded").size(), 1u) << "no reload";
}

// "Levels" is lowered to 4 inside the script because the menu has already set it to 19, which
// would hide the rise to 5. The second skip and the restart come before any further frame, so they
// test that a pending restart accepts no other request. The two frames then let the reload happen
// before the index is read from the new scene.
TEST_F(ButtonCodeTest, SkipWithAHundredCoinsChargesOnceAndRestartsOnTheNextLevel) {
  DriverResult r = level(4, R"(
store Levels 4
call ButtonCode.SkipLevel
call ButtonCode.SkipLevel
call ButtonCode.Restart
store TotalSP
store LevelIndex
store Levels
frames 2
get ButtonCode.index
get MainMenuCode.gamePlayCanvas.shown
)",
                         "store TotalSP 100");
  expectClean(r);
  // The coins go from 100 to 0, a single charge, while both the level and "Levels" go from 4 to 5.
  EXPECT_EQ(storedValues(r), (std::vector<int>{0, 5, 5}));
  EXPECT_EQ(r.with("loaded").size(), 2u) << "one reload";
  EXPECT_EQ(r.get("ButtonCode.index"), 5);
  EXPECT_EQ(r.get("MainMenuCode.gamePlayCanvas.shown"), true);
}

// Index 0 pays 450 + 200, taking the coins from 1000 to 1650. The video has to be made ready
// before the button is pressed, and the answer is read one frame after it finishes. Only the level
// reward changes then, from 450 to 900, on screen and in the store; the total text stays at 650
// and the coins at 1650.
TEST_F(ButtonCodeTest, TheDoubleRewardVideoDoublesTheShownLevelRewardOnly) {
  DriverResult r = level(0, R"(
call ButtonCode.ShowLevelCompleted
ads rewardedVideo ready
press /GameCanvas/CompletePanel/Video
get MainMenuCode.RewardVideo
ads finish finished
frames 1
get ButtonCode.Levelreward.text
get ButtonCode.TotalReward.text
store LevelReward
store TotalSP
store TimeReward
)",
                         "store TotalSP 1000");
  expectClean(r);
  EXPECT_EQ(r.get("MainMenuCode.RewardVideo"), 1);
  EXPECT_EQ(r.get("ButtonCode.Levelreward.text"), "900");
  EXPECT_EQ(r.get("ButtonCode.TotalReward.text"), "650");
  EXPECT_EQ(storedValues(r), (std::vector<int>{900, 1650, 200}));
}

// The call is ringing by 6.2 seconds. Volume is read once before the pause and once a frame after
// it, so the pair shows the change. The panel is hidden as soon as Resume is pressed, with no
// frame in between, and is shown again within 4.2 seconds.
TEST_F(ButtonCodeTest, PausingSilencesTheRingAndResumingPutsTheCallAwayUntilItComesBack) {
  DriverResult r = level(2, R"(
run 6.2
get ButtonCode.callpanel.shown
frames 1
get (/GameCanvas/CallPanel).SoundSource.volume
press /GameCanvas/GamePlayPanel/Pause
frames 1
get (/GameCanvas/CallPanel).SoundSource.volume
get ButtonCode.InHousePanal.shown
get ButtonCode.OnlyOnce
vehicle
press /GameCanvas/PausePanel/Resume
get ButtonCode.callpanel.shown
get ButtonCode.InHousePanal.shown
run 4.2
get ButtonCode.callpanel.shown
)");
  expectClean(r);
  EXPECT_EQ(r.get("ButtonCode.callpanel.shown", 0), true);
  EXPECT_EQ(r.get("(/GameCanvas/CallPanel).SoundSource.volume", 0), 1);
  EXPECT_EQ(r.get("(/GameCanvas/CallPanel).SoundSource.volume", 1), 0) << "paused: silent";
  EXPECT_EQ(r.get("ButtonCode.InHousePanal.shown", 0), true);
  EXPECT_EQ(r.get("ButtonCode.OnlyOnce"), false);
  // with() returns whole lines, so the answer is still wrapped in its "vehicle" key.
  EXPECT_EQ(r.with("vehicle")[0]["vehicle"]["engine"], "off");
  // This counts over the whole run, so the call's return after the resume adds no second line.
  EXPECT_EQ(r.logCount("call panal open"), 1);
  EXPECT_EQ(r.get("ButtonCode.callpanel.shown", 1), false) << "put away at the resume";
  EXPECT_EQ(r.get("ButtonCode.InHousePanal.shown", 1), false);
  EXPECT_EQ(r.get("ButtonCode.callpanel.shown", 2), true) << "and back later";
}

// The note is read three times: hidden while the call rings, shown right after the decline, and
// hidden once the call is back, within another 6.2 seconds.
TEST_F(ButtonCodeTest, ADeclinedCallSaysItWillComeBackUntilItDoes) {
  DriverResult r = level(2, R"(
run 6.2
get (/GameCanvas/CallBack).shown
press /GameCanvas/CallPanel/Decline
get (/GameCanvas/CallBack).shown
run 6.2
get ButtonCode.callpanel.shown
get (/GameCanvas/CallBack).shown
)");
  expectClean(r);
  EXPECT_EQ(r.get("(/GameCanvas/CallBack).shown", 0), false);
  EXPECT_EQ(r.get("(/GameCanvas/CallBack).shown", 1), true) << "declined: the wait says what it is";
  EXPECT_EQ(r.get("ButtonCode.callpanel.shown"), true);
  EXPECT_EQ(r.get("(/GameCanvas/CallBack).shown", 2), false) << "the call is back";
}

// The delivery is followed by only half a second of play, so completion is still pending when the
// pause begins. Three paused seconds must not bring it on, yet it is there right after Resume is
// pressed, before another frame runs. The last three seconds give a leftover countdown time to
// show the failure panel.
TEST_F(ButtonCodeTest, ADeliveryJustBeforeAPauseCompletesAtTheResume) {
  DriverResult r = level(0, R"(
run 6.2
press /GameCanvas/CallPanel/Answer
enter (/VariantRoute0/Delivery) Player
run 0.5
press /GameCanvas/GamePlayPanel/Pause
run 3
get ButtonCode.Complete_Panel.shown
press /GameCanvas/PausePanel/Resume
get ButtonCode.Complete_Panel.shown
get ButtonCode.OnlyOnce
store TotalSP
run 3
get ButtonCode.OverPanel.shown
)");
  expectClean(r);
  EXPECT_EQ(r.get("ButtonCode.Complete_Panel.shown", 0), false) << "held while paused";
  EXPECT_EQ(r.get("ButtonCode.Complete_Panel.shown", 1), true) << "completed at the resume";
  EXPECT_EQ(r.get("ButtonCode.OnlyOnce"), false) << "the countdown does not tick on";
  // Index 0 pays 450 + 200, once.
  EXPECT_EQ(storedValues(r), (std::vector<int>{650}));
  EXPECT_EQ(r.get("ButtonCode.OverPanel.shown"), false);
}

// Two presses turn the second view on and off, and a third leaves it on when the call is answered.
// Answering then has to put it away and return count to 0. The arrows, points and gifts are read
// at [1] because level index 1 is being played.
TEST_F(ButtonCodeTest, TheCameraTogglesTheSecondViewAndAnsweringAfterOnePressHidesItAgain) {
  DriverResult r = level(1, R"(
call ButtonCode.Camera
get ButtonCode.CameraPannel.shown
get ButtonCode.CameraButton.shown
call ButtonCode.Camera
get ButtonCode.CameraPannel.shown
call ButtonCode.Camera
run 6.2
press /GameCanvas/CallPanel/Answer
get ButtonCode.CameraPannel.shown
get ButtonCode.count
get ButtonCode.levelArrows[1].shown
get ButtonCode.levelPoints[1].shown
get ButtonCode.levelGifts[1].shown
)");
  expectClean(r);
  EXPECT_EQ(r.get("ButtonCode.CameraPannel.shown", 0), true);
  EXPECT_EQ(r.get("ButtonCode.CameraButton.shown"), true);
  EXPECT_EQ(r.get("ButtonCode.CameraPannel.shown", 1), false) << "twice: the first view";
  EXPECT_EQ(r.get("ButtonCode.CameraPannel.shown", 2), false) << "the answer toggles it off";
  EXPECT_EQ(r.get("ButtonCode.count"), 0);
  EXPECT_EQ(r.get("ButtonCode.levelArrows[1].shown"), true);
  EXPECT_EQ(r.get("ButtonCode.levelPoints[1].shown"), true);
  EXPECT_EQ(r.get("ButtonCode.levelGifts[1].shown"), true);
}

// The pedal call is the same both times; only the two seconds of driving between them differ. The
// second count is checked as at least 1, since the exact number of triggers is not what matters
// here.
TEST_F(ButtonCodeTest, TheRacePedalMakesTheAnimalsRunOnlyWhileACartMoves) {
  DriverResult r = level(1, R"(
call ButtonCode.RaceDown
get ButtonCode.CartsAnimal[0].triggers.Run
drive 1 0 0
run 2
call ButtonCode.RaceDown
get ButtonCode.CartsAnimal[0].triggers.Run
)");
  expectClean(r);
  EXPECT_EQ(r.get("ButtonCode.CartsAnimal[0].triggers.Run", 0), 0) << "every cart stands";
  EXPECT_GE(r.get("ButtonCode.CartsAnimal[0].triggers.Run", 1).get<int>(), 1);
}

// Index 19 is the last level, so completing it stores 20, an index with no level behind it. Next
// therefore leads to the menu instead of a restart, and the script allows 1.1 seconds and two
// frames for it.
TEST_F(ButtonCodeTest, AfterTheLastLevelContinueGoesBackToTheMenuWithEveryLevelOpen) {
  DriverResult r = level(19, R"(
call ButtonCode.ShowLevelCompleted
store LevelIndex
press /GameCanvas/CompletePanel/Next
run 1.1
frames 2
get MainMenuCode.menuCanvas.shown
get MainMenuCode.gamePlayCanvas.shown
get MainMenuCode.Cartindex
store Levels
)");
  expectClean(r);
  // "Levels" is read after the menu has opened again, and creating the menu sets it to 19.
  EXPECT_EQ(storedValues(r), (std::vector<int>{20, 19}));
  EXPECT_EQ(r.get("MainMenuCode.menuCanvas.shown"), true);
  EXPECT_EQ(r.get("MainMenuCode.gamePlayCanvas.shown"), false);
  EXPECT_EQ(r.get("MainMenuCode.Cartindex"), 4) << "the menu opened afresh";
}

class BadLevelIndex : public ButtonCodeTest, public ::testing::WithParamInterface<int> {};

TEST_P(BadLevelIndex, ShowsNoLevelReportsNoStartAndGoesBackToTheMenu) {
  const int bad = GetParam();
  DriverResult r = play(
      "call MainMenuCode.Play\nrun 3.1\nget ButtonCode.index\nrun 1.1\nframes 2\n"
      "get MainMenuCode.menuCanvas.shown\n",
      "store LevelIndex " + std::to_string(bad));
  expectClean(r);
  EXPECT_EQ(r.get("ButtonCode.index"), bad);
  EXPECT_EQ(r.eventCount("level_start"), 0);
  for (auto& e : r.with("event")) EXPECT_NE(e["event"], "level_start");
  EXPECT_EQ(r.get("MainMenuCode.menuCanvas.shown"), true);
  // The log must name the rejected value, so the text searched for includes the number itself.
  bool warned = false;
  for (auto& l : r.with("log"))
    if (l["log"].get<std::string>().find("LevelIndex = " + std::to_string(bad)) != std::string::npos)
      warned = true;
  EXPECT_TRUE(warned);
}

// The valid indices run from 0 to 19, so -1 and 20 are the nearest bad ones, and the int limits
// are the farthest. The lowest is written as a subtraction because 2147483648 does not fit an int
// literal.
INSTANTIATE_TEST_SUITE_P(Stored, BadLevelIndex, ::testing::Values(-1, 20, 999, 2147483647, -2147483647 - 1),
                         [](const auto& info) {
                           // Test names may not contain a minus sign, so it is spelled out.
                           // Widening before abs() matters for the lowest int, whose absolute
                           // value overflows an int; it becomes "Minus2147483648".
                           return (info.param < 0 ? "Minus" : "") +
                                  std::to_string(std::abs(static_cast<long long>(info.param)));
                         });

// Two runs of level index 2 are compared, one with the tag in place and one without. The second
// writes out the steps of level() so that the tag can be removed first, and its 9.3 seconds equal
// the 3.1 and 6.2 of the first.
TEST_F(ButtonCodeTest, WithoutAnObjectTaggedArrowsTheLevelStillPlays) {
  DriverResult r = level(2, R"(
run 6.2
press /GameCanvas/CallPanel/Answer
get ButtonCode.levelPoints[2].shown
get ButtonCode.PlayerArow
)",
                         "");
  // The tag is taken away before the gameplay canvas first runs.
  DriverResult untagged = play(
      "set (/VariantArrows).tag None\ncall MainMenuCode.SelectLevel 2\ncall MainMenuCode.Play\n"
      "run 9.3\npress /GameCanvas/CallPanel/Answer\nget ButtonCode.levelPoints[2].shown\n"
      "get ButtonCode.PlayerArow\n");
  expectClean(r);
  expectClean(untagged);
  EXPECT_EQ(r.get("ButtonCode.PlayerArow"), "/VariantArrows");
  // With no tagged object the reference reads as JSON null, while the level's point is still shown
  // after the answer.
  EXPECT_EQ(untagged.get("ButtonCode.PlayerArow"), nullptr);
  EXPECT_EQ(untagged.get("ButtonCode.levelPoints[2].shown"), true);
}

}  // namespace
}  // namespace sc::test

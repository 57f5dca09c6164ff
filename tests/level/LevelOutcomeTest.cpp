// Endings of a level: completion with rewards and progress, failure, skip,
// the reward video, and the ways out of the level scene.
#include <tuple>

#include "level/LevelManager.hpp"
#include "level/RewardTable.hpp"
#include "menu/MainMenuScript.hpp"
#include "platform/TextLabel.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

class LevelOutcomeTest : public GameRigTest {
 protected:
  LevelManager& lm() { return *LevelManager::Instance; }
  // Holds the level being played; progressKey names the highest progress of the same mode.
  // Anything but 1 is taken as Parking, so mode 0 must not be passed.
  const char* levelKey(int mode) { return mode == 1 ? "LevelIndex" : "LevelIndex2"; }
  const char* progressKey(int mode) { return mode == 1 ? "Levels" : "Levels2"; }
  // Joins the three reward texts with spaces, so one comparison covers them all: level 1 gives
  // "550 230 780".
  std::string panelTexts() {
    return lm().Levelreward->text + " " + lm().TimeReward->text + " " + lm().TotalReward->text;
  }
};

TEST_F(LevelOutcomeTest, CompletingEachLevelOfBothModesPaysItsRewardsAndRaisesProgress) {
  for (int mode : {1, 2}) {
    setStored("TotalSP", 0);
    for (auto [level, levelReward, timeReward] : kRewards) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
      EXPECT_EQ(LevelManager::levelRewardFor(level), levelReward);
      EXPECT_EQ(LevelManager::timeRewardFor(level), timeReward);
      int32_t before = stored("TotalSP");
      analytics.clear();
      startLevel(mode, level);
      lm().ShowLevelCompleted();
      EXPECT_TRUE(lm().Complete_Panel->shown());
      EXPECT_FALSE(lm().OnlyOnce);
      EXPECT_EQ(stored(progressKey(mode)), level);
      EXPECT_EQ(stored("LevelReward"), levelReward);
      EXPECT_EQ(stored("TimeReward"), timeReward);
      EXPECT_EQ(stored("TotalSP"), before + levelReward + timeReward);
      EXPECT_EQ(panelTexts(), std::to_string(levelReward) + " " + std::to_string(timeReward) + " " +
                                  std::to_string(levelReward + timeReward));
      EXPECT_EQ(analytics.count((mode == 1 ? "DeliveryLevelComplete " : "ParkingLevelComplete ") +
                                std::to_string(level)),
                1);
      EXPECT_TRUE(log.contains("Normal Video is not ready!"));
      // A second completion, or a failure after it, does nothing.
      lm().ShowLevelCompleted();
      lm().ShowLevelFailed();
      EXPECT_EQ(stored("TotalSP"), before + levelReward + timeReward);
      EXPECT_FALSE(lm().OverPanel->shown());
    }
  }
  EXPECT_EQ(stored("Levels"), 20);
  EXPECT_EQ(stored("Levels2"), 20);
}

TEST_F(LevelOutcomeTest, ReplayingAnOlderLevelPaysAgainAndKeepsProgress) {
  setStored("Levels", 9);
  setStored("TotalSP", 40);
  startLevel(1, 4);
  lm().ShowLevelCompleted();
  // Level 4 lies below the stored 9, so completing it must not lower the progress, though its 750
  // + 320 is paid again.
  EXPECT_EQ(stored("Levels"), 9);
  EXPECT_EQ(stored("TotalSP"), 40 + 1070);
}

TEST_F(LevelOutcomeTest, FailureOpensTheOverPanelStoresNothingAndBlocksCompletion) {
  setStored("TotalSP", 5);
  startLevel(1, 3);
  lm().ShowLevelFailed();
  EXPECT_TRUE(lm().OverPanel->shown());
  EXPECT_FALSE(lm().OnlyOnce);
  // The failure has ended the level, so this late completion must change neither the panel nor the
  // store.
  lm().ShowLevelCompleted();
  EXPECT_FALSE(lm().Complete_Panel->shown());
  EXPECT_EQ(stored("TotalSP"), 5);
  EXPECT_EQ(stored("Levels"), 0);
  EXPECT_EQ(analytics.names(), std::vector<std::string>{"DeliveryLevelStart 3"});
}

TEST_F(LevelOutcomeTest, PausedLevelHoldsACompletionUntilTheResumeAndNeverFails) {
  startLevel(2, 3);
  lm().Pause();
  // The completion is kept for the resume, while the failure on the next line is dropped. Until
  // then nothing is shown or stored.
  lm().ShowLevelCompleted();
  lm().ShowLevelFailed();
  EXPECT_FALSE(lm().Complete_Panel->shown());
  EXPECT_FALSE(lm().OverPanel->shown());
  EXPECT_EQ(stored("Levels2"), 0);
  lm().Resume();
  EXPECT_TRUE(lm().Complete_Panel->shown());
  EXPECT_FALSE(lm().OnlyOnce);
  EXPECT_EQ(stored("Levels2"), 3);
  // The held completion has ended the level, so a failure can no longer open its panel over it.
  lm().ShowLevelFailed();
  EXPECT_FALSE(lm().OverPanel->shown());
}

TEST_F(LevelOutcomeTest, APauseWithoutADeliveryResumesWithoutCompleting) {
  startLevel(1, 2);
  lm().Pause();
  lm().Resume();
  EXPECT_TRUE(lm().OnlyOnce);
  EXPECT_FALSE(lm().Complete_Panel->shown());
  // A completion after an earlier failure is not held by a later pause.
  lm().ShowLevelFailed();
  // The level has already ended by failure, so this pause does not take hold, and the completion
  // after it has nothing to wait for.
  lm().Pause();
  lm().ShowLevelCompleted();
  EXPECT_FALSE(lm().Complete_Panel->shown());
}

TEST_F(LevelOutcomeTest, EachFinishedRewardVideoPaysAnotherHundred) {
  startLevel(1, 1);
  lm().ShowLevelCompleted();
  lm().RewardedVedio();
  EXPECT_EQ(MainMenuScript::RewardedVideo, 2);
  lm().x2Vedio();
  lm().x2Vedio();
  // The bonus goes to the level reward only: 550 + 2 * 100 = 750. The time reward stays 230 and
  // the total goes from 780 to 980.
  EXPECT_EQ(stored("LevelReward"), 750);
  EXPECT_EQ(stored("TimeReward"), 230);
  EXPECT_EQ(stored("TotalSP"), 980);
  EXPECT_EQ(panelTexts(), "750 230 980");
}

TEST_F(LevelOutcomeTest, SkipNeedsAHundredCoins) {
  setStored("TotalSP", 99);
  startLevel(1, 5);
  lm().SkipLevel();
  EXPECT_TRUE(lm().EnoughCoin->shown());
  EXPECT_EQ(stored("TotalSP"), 99);
  EXPECT_EQ(stored("LevelIndex"), 5);
  EXPECT_EQ(stored("Levels"), 0);
  EXPECT_TRUE(scenes.loads.empty());
  // Runs out the five seconds of the notice, so the second attempt starts without it on screen.
  run(5.1);
  EXPECT_FALSE(lm().EnoughCoin->shown());

  setStored("TotalSP", 100);
  lm().SkipLevel();
  EXPECT_EQ(stored("TotalSP"), 0);
  EXPECT_EQ(stored("LevelIndex"), 6);
  // A skip raises progress by one step from its stored value, here 0 to 1, and not up to the
  // skipped level 5.
  EXPECT_EQ(stored("Levels"), 1);
  EXPECT_TRUE(lm().LoadingPanel->shown());
  // Unlike Next, a skip to another level loads at once, without any frames run in between.
  EXPECT_EQ(scenes.loads, std::vector<std::string>{"Scene_1"});
  EXPECT_FLOAT_EQ(rt.timeScale(), 1.0f);
}

TEST_F(LevelOutcomeTest, SkippingLevelSevenRaisesProgressOnlyWhenItWasNotAhead) {
  // Progress before the skip, progress after it.
  const std::pair<int, int> cases[] = {{6, 7}, {7, 8}, {8, 8}, {12, 12}};
  for (auto [before, after] : cases) {
    SCOPED_TRACE("Levels " + std::to_string(before));
    setStored("Levels", before);
    setStored("TotalSP", 300);
    startLevel(1, 7);
    lm().SkipLevel();
    // Progress of 6 or 7 is not above the level skipped and goes up by one; 8 and 12 are already
    // ahead and stay.
    EXPECT_EQ(stored("Levels"), after);
    EXPECT_EQ(stored("LevelIndex"), 8);
    EXPECT_EQ(stored("TotalSP"), 200);
  }
}

TEST_F(LevelOutcomeTest, SkipAndNextOnTheLastLevelReturnToTheMenuAfterASecond) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    scenes.loads.clear();
    setStored("TotalSP", 150);
    setStored(progressKey(mode), 20);
    startLevel(mode, 20);
    lm().SkipLevel();
    EXPECT_EQ(stored("TotalSP"), 50);
    // Progress is not capped at the last level: skipping level 20 with 20 stored leaves 21.
    EXPECT_EQ(stored(progressKey(mode)), 21);
    EXPECT_TRUE(lm().LoadingPanel->shown());
    // The menu loads one second after the press, so nothing may be requested at 0.9 and the load
    // must be there at 1.1.
    run(0.9);
    EXPECT_TRUE(scenes.loads.empty());
    run(0.2);
    EXPECT_EQ(scenes.loads, std::vector<std::string>{"MainMenu"});

    scenes.loads.clear();
    // Stores level 20 again and builds a new scene, so the skip before it does not influence the
    // Next tested here.
    startLevel(mode, 20);
    lm().ShowLevelCompleted();
    lm().Next();
    run(1.1);
    EXPECT_EQ(scenes.loads, std::vector<std::string>{"MainMenu"});
    // With no level after 20, Next leaves the stored number alone. That differs from a skip of the
    // last level, which stores 21.
    EXPECT_EQ(stored(levelKey(mode)), 20);
  }
}

TEST_F(LevelOutcomeTest, NextRaisesTheLevelAndReloadsTheLevelSceneButLeavesProgress) {
  for (int mode : {1, 2}) {
    scenes.loads.clear();
    startLevel(mode, 4);
    lm().ShowLevelCompleted();
    // Fixes the progress at a known value, so the check at the end proves that Next did not touch
    // it.
    setStored(progressKey(mode), 4);
    lm().Next();
    EXPECT_TRUE(lm().LoadingPanel->shown());
    run(0.9);
    EXPECT_TRUE(scenes.loads.empty());
    run(0.2);
    EXPECT_EQ(scenes.loads, std::vector<std::string>{"Scene_1"});
    EXPECT_EQ(stored(levelKey(mode)), 5);
    EXPECT_EQ(stored(progressKey(mode)), 4);
  }
}

TEST_F(LevelOutcomeTest, NextLoadWithoutAModePlaysOnInDeliveryMode) {
  startLevel(0, 4);
  log.clear();
  lm().NextLoad();
  EXPECT_EQ(scenes.loads, std::vector<std::string>{"Scene_1"});
  EXPECT_EQ(stored("LevelIndex"), 5);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Normal Video is not ready!"});
}

TEST_F(LevelOutcomeTest, RestartAndMenuLeaveTheStoreAlone) {
  setStored("TotalSP", 70);
  startLevel(2, 9);
  rt.setTimeScale(0.25f);
  lm().Restart();
  EXPECT_FLOAT_EQ(rt.timeScale(), 1.0f);
  // Restart requests its load at once. Only requests made through the scenes service are listed;
  // the load done by startLevel itself is not among them.
  EXPECT_EQ(scenes.loads, std::vector<std::string>{"Scene_1"});
  startLevel(2, 9);  // a fresh scene: the one being left takes no second way out
  lm().MainMenu();
  run(1.1);
  EXPECT_EQ(scenes.loads, (std::vector<std::string>{"Scene_1", "MainMenu"}));
  EXPECT_EQ(stored("TotalSP"), 70);
  EXPECT_EQ(stored("LevelIndex2"), 9);
}

TEST_F(LevelOutcomeTest, OnceAPanelButtonLeavesTheSceneThePanelsButtonsDoNothingMore) {
  using Press = void (LevelManager::*)();
  struct Way {
    const char* name;
    Press press;
    const char* scene;
  };
  const Way ways[] = {{"Restart", &LevelManager::Restart, "Scene_1"},
                      {"MainMenu", &LevelManager::MainMenu, "MainMenu"},
                      {"Next", &LevelManager::Next, "Scene_1"},
                      {"SkipLevel", &LevelManager::SkipLevel, "Scene_1"},
                      {"SkipLevel on the last level", &LevelManager::SkipLevel, "MainMenu"}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    // Only the skip that should end in the menu needs level 20; the other ways start from 5, which
    // has a level after it.
    const int level = std::string(w.scene) == "MainMenu" && w.press == &LevelManager::SkipLevel ? 20 : 5;
    setStored("TotalSP", 1000);
    setStored("Levels", 0);
    startLevel(1, level);
    // Starting from the pause gives Resume, the last press below, something it could wrongly undo.
    lm().Pause();
    scenes.loads.clear();
    (lm().*w.press)();
    // Presses each way out again, the skip both first and last, so a second charge or load would
    // show whichever button came before.
    for (Press again : {&LevelManager::SkipLevel, &LevelManager::Restart, &LevelManager::MainMenu,
                        &LevelManager::Next, &LevelManager::SkipLevel, &LevelManager::Resume})
      (lm().*again)();
    // Longer than the one-second delay of Next and MainMenu, so a load requested late would be
    // counted as well.
    run(1.5);
    EXPECT_EQ(scenes.loads, std::vector<std::string>{w.scene});
    const bool skipped = w.press == &LevelManager::SkipLevel;
    EXPECT_EQ(stored("TotalSP"), skipped ? 900 : 1000) << "a skip charges once";
    // A skip or Next moves on by one, and the skip of level 20 stores 21 as well. The presses that
    // follow must not raise it further.
    EXPECT_EQ(stored("LevelIndex"), level + (skipped || w.press == &LevelManager::Next ? 1 : 0));
    EXPECT_FALSE(lm().OnlyOnce) << "resume does nothing once the scene is being left";
  }
}

}  // namespace
}  // namespace sc::test

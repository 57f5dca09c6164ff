// The ads bridge: initialization once per run, the interstitial hook, the
// rewarded video and the rewards by scene setting.
#include "services/RewardedAdsScript.hpp"

#include <gtest/gtest.h>

#include "menu/MainMenuScript.hpp"
#include "platform/TextLabel.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

std::string adsScene(int rewardToGive) {
  return R"({"objects": [
    {"name": "Menu", "components": [{"type": "MainMenuScript", "ScoreText": "/Coins"}]},
    {"name": "Coins", "components": [{"type": "TextLabel"}]},
    {"name": "Ads", "components": [{"type": "RewardedAdsScript", "rewardToGive": )" +
         std::to_string(rewardToGive) + "}]}]}";
}

class AdsTest : public GameRigTest {
 protected:
  RewardedAdsScript& adsScript() { return *find<RewardedAdsScript>("/Ads"); }
  // Counts whole lines that are equal to the text, not lines that contain it.
  int count(const std::string& line) {
    return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
  }
  /// Requests a rewarded video and ends it with `result`.
  void watch(AdResult result) {
    // Readiness is forced so that the request does not end in the "not ready" branch.
    ads.forceReady("rewardedVideo", true);
    find<MainMenuScript>("/Menu")->Reward100();
    // A failing ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_EQ(ads.showing(), "rewardedVideo");
    ASSERT_TRUE(ads.finish(result));
  }
};

TEST_F(AdsTest, InitializesOnceWithTheConfiguredGameIdInNormalMode) {
  loadText(adsScene(0), "MainMenu");
  EXPECT_EQ(adsScript().gameId, "3945678") << "set at construction";
  // The component's own flag is true, yet the service must have been started with test mode off,
  // as checked below.
  EXPECT_TRUE(adsScript().testMode);
  frames(2);
  EXPECT_EQ(ads.initializeCount(), 1);
  EXPECT_EQ(ads.gameId(), "3945678");
  EXPECT_FALSE(ads.testMode());
  EXPECT_EQ(count("Ads are initialized"), 1);
  EXPECT_EQ(RewardedAdsScript::instance.get(), &adsScript());
  // The level scene after the menu finds the service initialized.
  loadText(adsScene(1), "Scene_1");
  frames(2);
  EXPECT_EQ(ads.initializeCount(), 1);
  // Each scene's component logs the line once it finds the service running, so the count reaches 2
  // while the service was initialized once.
  EXPECT_EQ(count("Ads are initialized"), 2);
  EXPECT_EQ(RewardedAdsScript::instance.get(), &adsScript());
}

TEST_F(AdsTest, AGameIdThatIsNotSevenDigitsIsReported) {
  // Set before the scene is loaded, because the component takes its game id at construction.
  config = JsonConfig(JsonConfig::Values{{"adsGameId", "12ab"}});
  loadText(adsScene(0), "MainMenu");
  frames(1);
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("adsGameId"), std::string::npos) << log.warnings[0];
  EXPECT_NE(log.warnings[0].find("12ab"), std::string::npos);
}

TEST_F(AdsTest, TheInterstitialHookNeverShowsAnAd) {
  loadText(adsScene(0), "MainMenu");
  frames(120);
  // Even with a video ready the hook must take the "not ready" path.
  ads.forceReady("video", true);
  adsScript().ShowNormalAd();
  EXPECT_EQ(ads.showing(), "");
  EXPECT_EQ(count("Normal Video is not ready!"), 1);
}

TEST_F(AdsTest, ARewardedVideoThatIsNotReadyOnlyLogs) {
  loadText(adsScene(0), "MainMenu");
  frames(1);
  ads.forceReady("rewardedVideo", false);
  find<MainMenuScript>("/Menu")->Reward100();
  // The menu's mark for a requested video is set although none was shown.
  EXPECT_EQ(MainMenuScript::RewardedVideo, 1);
  EXPECT_EQ(ads.showing(), "");
  EXPECT_EQ(count("Rewarded video is not ready at the moment! Please try again later!"), 1);
}

TEST_F(AdsTest, OnlyAFinishedVideoPaysAndOnlyWhatTheSceneSettingSays) {
  struct Case {
    int rewardToGive;
    AdResult result;
    int coins;
    bool warned;
  };
  // Of the five rows only a finished video with setting 0 pays. A failed video warns, a skipped
  // one does not.
  const Case cases[] = {{0, AdResult::Finished, 100, false},
                        {0, AdResult::Skipped, 0, false},
                        {0, AdResult::Failed, 0, true},
                        {2, AdResult::Finished, 0, false},
                        {1, AdResult::Finished, 0, false}};  // no level controller in this scene
  for (const Case& c : cases) {
    // Stored before the load, so every row starts from 40: the first one ends at 140 and the
    // others stay at 40, in the store and on the label.
    setStored("TotalSP", 40);
    // The rig is shared by all rows, so the error line of the failed row would otherwise show up
    // in the next one.
    log.clear();
    loadText(adsScene(c.rewardToGive), "MainMenu");
    frames(1);
    watch(c.result);
    EXPECT_EQ(stored("TotalSP"), 40 + c.coins) << c.rewardToGive << " " << static_cast<int>(c.result);
    EXPECT_EQ(find<TextLabel>("/Coins")->text, std::to_string(40 + c.coins));
    EXPECT_EQ(log.warnings, c.warned ? std::vector<std::string>{"The ad did not finish due to an error."}
                                     : std::vector<std::string>{});
  }
}

TEST_F(AdsTest, ALeftSceneNoLongerListens) {
  loadText(adsScene(0), "MainMenu");
  frames(1);
  ads.forceReady("rewardedVideo", true);
  adsScript().ShowRewardedVideo(1);
  loadText(R"({"objects": []})", "Other");
  // The service still has its video to finish after the scene is gone; the result must reach no
  // listener, so no coins are paid.
  ASSERT_TRUE(ads.finish(AdResult::Finished));
  EXPECT_EQ(stored("TotalSP"), 0);
  EXPECT_FALSE(RewardedAdsScript::instance);
}

TEST_F(AdsTest, ASecondComponentInTheSameSceneReplacesTheFirst) {
  loadText(R"({"objects": [
    {"name": "Menu", "components": [{"type": "MainMenuScript", "ScoreText": "/Coins"}]},
    {"name": "Coins", "components": [{"type": "TextLabel"}]},
    {"name": "Ads", "components": [{"type": "RewardedAdsScript"}]},
    {"name": "Ads2", "components": [{"type": "RewardedAdsScript"}]}]})",
           "MainMenu");
  // Gives the second component time to take over and the first to be destroyed.
  frames(2);
  EXPECT_EQ(RewardedAdsScript::instance.get(), find<RewardedAdsScript>("/Ads2"));
  EXPECT_EQ(find<RewardedAdsScript>("/Ads"), nullptr) << "destroyed";
  watch(AdResult::Finished);
  // Two listeners would have paid 200.
  EXPECT_EQ(stored("TotalSP"), 100) << "paid once, by the remaining listener";
}

}  // namespace
}  // namespace sc::test

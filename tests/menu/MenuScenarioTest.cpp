// The menu played end to end through the headless driver, with the real
// scenes, physics and ads service.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

// Each scenario feeds a script of driver commands to play() and then checks the recorded results.
// Results are grouped by kind and kept in script order, so an index in a check refers to the
// matching command's place in the script.
class MenuScenario : public ::testing::Test {
 protected:
  /// Runs `script` in a fresh data folder.
  DriverResult play(const std::string& script, std::vector<std::string> args = {}) {
    // The counter gives each call its own folder (run1, run2 and so on), so coins, progress and
    // choices stored by one run do not reach the next within a test.
    std::string data = dir / ("run" + std::to_string(++runs));
    std::filesystem::create_directories(data);
    return runDriver(script, DriverOptions{data, std::move(args)});
  }
  /// An assets folder with the build's scenes and a configuration whose store addresses are real
  /// ones (the build's own are placeholders, whose links are not offered); returns its path.
  std::string storeAssets() {
    std::filesystem::path assets = dir / "assets";
    std::filesystem::create_directories(assets / "data");
    std::error_code ec;
    // With the error_code argument a failure is stored in ec and not thrown, so a repeated call
    // that finds the link already there goes on to write the configuration again.
    std::filesystem::create_directory_symlink(std::string(SANTA_BUILD_DIR) + "/scenes", assets / "scenes",
                                              ec);
    // The store prefixes end in "id=" so that an app's identifier can be appended. An in-app
    // address and a web address are both given, because a desktop run opens the web form.
    std::ofstream(assets / "data" / "config.json")
        << R"({"storeAppPage": "market://details?id=",)"
        << R"( "storeAppPageWeb": "https://play.google.com/store/apps/details?id=",)"
        << R"( "developerPage": "https://play.google.com/store/apps/developer?id=SantaCartStudio",)"
        << R"( "otherApp1": "com.santacart.snowracer"})";
    return assets.string();
  }
  TempDir dir;
  int runs = 0;
};

// Lists the names from the "loaded" events in the order they occurred, so a test can compare the
// whole path through the scenes at once.
std::vector<std::string> loadedScenes(const DriverResult& r) {
  std::vector<std::string> out;
  for (auto& l : r.with("loaded")) out.push_back(l["loaded"]);
  return out;
}

// The level load is bracketed by time: 1.95 s after the press the menu is still current, and 0.2 s
// later, at about 2.15 s, the level is. The level is then completed by a direct call so that the
// return to the menu can show the new progress.
TEST_F(MenuScenario, FromStartUpThroughGarageAndModeToLevelOneAndBackWithLevelTwoOpen) {
  DriverResult r = play(R"(
clock 2024-12-24T10:00:00
run 1.5
press /Canvas/MenuPanel/PlayButton
press /Canvas/CartSelectionPanel/Carts/Cart3
press /Canvas/CartSelectionPanel/Select
press /Canvas/ModeSelection/Delivery
get time.game
press /Canvas/LevelSelectionPanel/Levels/Level1
get (/Canvas/LoadingPanel).shown
run 1.95
scene
run 0.2
scene
get time.game
store CartNo
store LevelIndex
store Mode
run 1
call LevelManager.ShowLevelCompleted
press /Canvas/CompletePanel/Menu
run 1.1
scene
get MainMenuScript.levelLocks[0].interactable
get MainMenuScript.levelLocks[1].interactable
get MainMenuScript.levelLocks[2].interactable
get MainMenuScript.levelLocksImage[1].active
get MainMenuScript.ScoreText.text
store TotalSP
)");
  // The status is asserted first, because the checks after it make sense just for a script that
  // ran to its end.
  ASSERT_EQ(r.status, 0) << r.stderrText;
  // The message is evaluated only when the expectation fails, and then the list has an element, so
  // front() is not called on an empty list.
  EXPECT_TRUE(r.errors().empty()) << r.errors().front().dump();
  // The first 1.5 s already pass through Start and Load to the menu; the later MainMenu entry is
  // the return from the level.
  EXPECT_EQ(loadedScenes(r), (std::vector<std::string>{"Start", "Load", "MainMenu", "Scene_1", "MainMenu"}));
  EXPECT_EQ(r.eventCount("Version 16"), 1);
  EXPECT_EQ(r.get("(/Canvas/LoadingPanel).shown"), true);
  auto scenes = r.with("scene");
  // The size is asserted before the indexed reads, so a missing result ends the test here and not
  // with an access out of range.
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[0]["scene"], "MainMenu") << "still the menu 1.95 s after the press";
  EXPECT_EQ(scenes[1]["scene"], "Scene_1");
  // Index 0 is the reading before the level press and index 1 the one after the load. Game time
  // keeps counting across the scene change, so the two can be subtracted.
  EXPECT_GE(r.get("time.game", 1).get<double>() - r.get("time.game", 0).get<double>(), 2.0);
  auto stores = r.with("store");
  ASSERT_GE(stores.size(), 4u);
  // The entries follow the order of the store commands: CartNo, LevelIndex, Mode and, after the
  // return to the menu, TotalSP.
  EXPECT_EQ(stores[0]["value"], 3) << "CartNo";
  EXPECT_EQ(stores[1]["value"], 1) << "LevelIndex";
  EXPECT_EQ(stores[2]["value"], 1) << "Mode";
  EXPECT_EQ(r.eventCount("DeliveryLevelStart 1"), 1);
  EXPECT_EQ(r.eventCount("DeliveryLevelComplete 1"), 1);
  EXPECT_EQ(scenes[2]["scene"], "MainMenu");
  EXPECT_EQ(r.get("MainMenuScript.levelLocks[0].interactable"), true);
  // The arrays count from 0, so entry 1 is level 2. Finishing level 1 opens its button and hides
  // its lock, while level 3 stays closed.
  EXPECT_EQ(r.get("MainMenuScript.levelLocks[1].interactable"), true) << "level 2 opened";
  EXPECT_EQ(r.get("MainMenuScript.levelLocks[2].interactable"), false);
  EXPECT_EQ(r.get("MainMenuScript.levelLocksImage[1].active"), false);
  const int coins = stores[3]["value"];
  EXPECT_EQ(coins, 780);
  // The label is compared with the stored balance itself, so the two must agree after the menu is
  // loaded again.
  EXPECT_EQ(r.get("MainMenuScript.ScoreText.text"), std::to_string(coins));
}

// The garage opens on cart 0. Previous goes to 6, not to slot 7 with the menu's own cart; Next
// then wraps to 0, and Next again reaches 1. Each name, the shown carts and CartNo follow the
// arrow.
TEST_F(MenuScenario, TheGarageArrowsShowTheCartTheyStepToAndSkipTheMenusOwnCart) {
  DriverResult r = play(R"(
run 1.5
press /Canvas/MenuPanel/PlayButton
press /Canvas/CartSelectionPanel/Previous
get MainMenuScript.CartNames.text
get MainMenuScript.Handling.value
get MainMenuScript.MyCarts[6].shown
store CartNo
press /Canvas/CartSelectionPanel/Next
get MainMenuScript.CartNames.text
get MainMenuScript.MyCarts[7].shown
press /Canvas/CartSelectionPanel/Next
get MainMenuScript.CartNames.text
get MainMenuScript.MyCarts[1].shown
store CartNo
)");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(r.errors().empty());
  EXPECT_EQ(r.get("MainMenuScript.CartNames.text", 0), "FURIOUS BEER CART");
  // 9.5 is the handling of cart 6, so the arrow updates the sliders along with the name.
  EXPECT_EQ(r.get("MainMenuScript.Handling.value"), 9.5);
  EXPECT_EQ(r.get("MainMenuScript.MyCarts[6].shown"), true);
  EXPECT_EQ(r.with("store")[0]["value"], 6);
  EXPECT_EQ(r.get("MainMenuScript.CartNames.text", 1), "MONSTER JEEP") << "past the last cart to the first";
  EXPECT_EQ(r.get("MainMenuScript.MyCarts[7].shown"), false);
  EXPECT_EQ(r.get("MainMenuScript.CartNames.text", 2), "4 X 4 CARRIAGE");
  EXPECT_EQ(r.get("MainMenuScript.MyCarts[1].shown"), true);
  EXPECT_EQ(r.with("store")[1]["value"], 1);
}

// Fixing the clock first makes the day label and the countdown predictable. The 16 s run gives the
// wheel time to turn and stop; the clock is then moved within the same day to read the countdown.
TEST_F(MenuScenario, DailyWheelTurnsUntilThePhysicsPointerMeetsThePrizeSegment) {
  DriverResult r = play(R"(
clock 2024-12-24T10:00:00
frames 1
get CollionEnter.NextDay.text
get (/Canvas/MenuPanel/DailyReward/CountdownLabel).shown
press /Canvas/MenuPanel/DailyReward/TapHint/SpinButton
store TotalSP
get MainMenuScript.ScoreText.text
run 16
get (/Canvas/ClaimPanel).shown
get CollionEnter.ClamText.text
get CollionEnter.NextDay.text
get CollionEnter.spinspeed
get CollionEnter.SpinButton.interactable
clock 2024-12-24T13:45:20
frames 3
get CollionEnter.ReminingTime.text
get (/Canvas/MenuPanel/DailyReward/CountdownLabel).shown
press /Canvas/ClaimPanel/Close
get (/Canvas/ClaimPanel).shown
)",
                        {"--scene", "MainMenu"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(r.errors().empty()) << r.errors().front().dump();
  EXPECT_EQ(r.get("CollionEnter.NextDay.text", 0), "1 : DAY REWARD");
  EXPECT_EQ(r.with("press")[0]["clicked"], true);
  // This reading comes straight after the press, before the wheel has run, so the coins are
  // credited when the spin starts and the claim panel follows at the landing.
  EXPECT_EQ(r.with("store")[0]["value"], 50);
  EXPECT_EQ(r.get("MainMenuScript.ScoreText.text"), "50");
  EXPECT_EQ(r.get("(/Canvas/ClaimPanel).shown", 0), true) << "landed";
  EXPECT_EQ(r.get("CollionEnter.ClamText.text"), "50");
  EXPECT_EQ(r.get("CollionEnter.NextDay.text", 1), "2 : DAY REWARD");
  // After the landing the wheel stands still, its button is disabled and the label has moved on to
  // day 2.
  EXPECT_EQ(r.get("CollionEnter.spinspeed"), 0);
  EXPECT_EQ(r.get("CollionEnter.SpinButton.interactable"), false);
  // The countdown runs to midnight: from 13:45:20 to 24:00:00 is 10 h 14 min 40 s.
  EXPECT_EQ(r.get("CollionEnter.ReminingTime.text"), "10:14:40");
  EXPECT_EQ(r.get("(/Canvas/MenuPanel/DailyReward/CountdownLabel).shown", 0), false) << "no countdown yet";
  EXPECT_EQ(r.get("(/Canvas/MenuPanel/DailyReward/CountdownLabel).shown", 1), true)
      << "the countdown says what it is";
  EXPECT_EQ(r.get("(/Canvas/ClaimPanel).shown", 1), false);
}

// The daily wheel and the gift spin share one claim panel with a separate text for each prize. The
// daily prize is claimed first, then the gift is spun by direct calls; 5.5 s cover its five-second
// wait.
TEST_F(MenuScenario, AfterTheDailyPrizeIsClaimedTheGiftsClaimPanelShowsOnlyTheGift) {
  DriverResult r = play(R"(
clock 2024-12-24T10:00:00
frames 1
press /Canvas/MenuPanel/DailyReward/TapHint/SpinButton
run 16
get (/Canvas/ClaimPanel/DailyPrize).text
press /Canvas/ClaimPanel/Close
call MainMenuScript.Spin
call MainMenuScript.ActualSpin
run 5.5
get (/Canvas/ClaimPanel).shown
get (/Canvas/ClaimPanel/DailyPrize).text
get (/Canvas/ClaimPanel/GiftPrize).text
)",
                        {"--scene", "MainMenu"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(r.errors().empty());
  EXPECT_EQ(r.get("(/Canvas/ClaimPanel/DailyPrize).text", 0), "50");
  EXPECT_EQ(r.get("(/Canvas/ClaimPanel).shown"), true);
  // The daily text must be blank by now, otherwise the panel would show two prizes at once.
  EXPECT_EQ(r.get("(/Canvas/ClaimPanel/DailyPrize).text", 1), "") << "no leftover of the daily spin";
  std::string gift = r.get("(/Canvas/ClaimPanel/GiftPrize).text");
  // The prize is drawn at random, so just the prefix common to the prize texts is checked. An
  // empty text, which means no prize, would fail here.
  EXPECT_TRUE(gift.starts_with(": ")) << gift;
}

// The second share comes about 1 s after the first. After 1.5 s more the first notice would be
// about 2.5 s old and gone, but the second is 1.5 s old and still shown; another 0.6 s takes it
// past its two seconds.
TEST_F(MenuScenario, EarnedCoinsShowAsPlusNByTheCounterForTwoSeconds) {
  DriverResult r = play(R"(
network on
frames 1
get (/Canvas/CoinGain).shown
press /Canvas/MenuPanel/ShareButton
frames 1
get (/Canvas/CoinGain).shown
get (/Canvas/CoinGain).text
run 1
press /Canvas/MenuPanel/ShareButton
frames 1
get (/Canvas/CoinGain).text
run 1.5
get (/Canvas/CoinGain).shown
run 0.6
get (/Canvas/CoinGain).shown
)",
                        {"--scene", "MainMenu"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(r.get("(/Canvas/CoinGain).shown", 0), false) << "the balance at the start is no gain";
  EXPECT_EQ(r.get("(/Canvas/CoinGain).shown", 1), true);
  EXPECT_EQ(r.get("(/Canvas/CoinGain).text", 0), "+50");
  // The text is the latest gain and not a running sum, so the second share again gives +50 and not
  // +100.
  EXPECT_EQ(r.get("(/Canvas/CoinGain).text", 1), "+50");
  EXPECT_EQ(r.get("(/Canvas/CoinGain).shown", 2), true) << "the second notice runs its own two seconds";
  EXPECT_EQ(r.get("(/Canvas/CoinGain).shown", 3), false);
}

// The button's link is the store prefix plus the configured otherApp1 identifier. The custom
// assets are needed because with placeholder addresses the button is not offered.
TEST_F(MenuScenario, AnotherAppsButtonOpensItsStorePageWhichTheDesktopOpensAsTheWebPage) {
  DriverResult r = play("frames 1\npress /Canvas/MenuPanel/OtherApp1\n",
                        {"--scene", "MainMenu", "--assets", storeAssets()});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  auto urls = r.with("url");
  ASSERT_EQ(urls.size(), 1u);
  // "url" is the address the menu asked for and "opens" is what the desktop run uses in its place:
  // the same identifier behind the web prefix.
  EXPECT_EQ(urls[0]["url"], "market://details?id=com.santacart.snowracer");
  EXPECT_EQ(urls[0]["opens"], "https://play.google.com/store/apps/details?id=com.santacart.snowracer");
  EXPECT_EQ(r.logCount("store address market://details?id=com.santacart.snowracer opens the store's web page "
                       "https://play.google.com/store/apps/details?id=com.santacart.snowracer"),
            1);
}

// A locked level and the used gift spin are dimmed, and pressed they say why (the gift spin comes
// back with the next run of the program, not the next day).
TEST_F(MenuScenario, ALockedLevelAndTheUsedGiftSpinSayWhyTheyWait) {
  // A fresh data folder has no progress, so level 3 is locked. The gift is then spun and claimed;
  // the second press on StartGift and the later one on GiftButton both meet a used gift. The 6 s
  // run lets the claim panel appear before it is closed.
  DriverResult r = play(R"(
frames 1
press /Canvas/MenuPanel/PlayButton
press /Canvas/CartSelectionPanel/Select
press /Canvas/ModeSelection/Delivery
press /Canvas/LevelSelectionPanel/Levels/Level3
frames 1
press /Canvas/LevelSelectionPanel/Back
press /Canvas/ModeSelection/Back
press /Canvas/CartSelectionPanel/Back
press /Canvas/MenuPanel/GiftButton
press /Canvas/SpinPanel/StartGift
run 6
press /Canvas/ClaimPanel/Close
press /Canvas/SpinPanel/StartGift
press /Canvas/SpinPanel/Back
press /Canvas/MenuPanel/GiftButton
frames 1
)",
                        {"--scene", "MainMenu"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  std::vector<std::string> notices;
  for (auto& n : r.with("notice")) notices.push_back(n["notice"]);
  // Three refused presses give three notices in press order. The first names level 2, the one
  // before the pressed level; the other two carry the same text because both come from the used
  // gift.
  EXPECT_EQ(notices,
            (std::vector<std::string>{"Finish level 2 first", "Back the next time you start the game",
                                      "Back the next time you start the game"}));
}

// The build's own addresses are placeholders: their links are dimmed, and a press says why.
TEST_F(MenuScenario, LinksToPlaceholderAddressesAreNotOfferedAndSaySo) {
  DriverResult r = play(R"(
frames 1
press /Canvas/MenuPanel/OtherApp1
press /Canvas/MenuPanel/MoreButton
get (/Canvas/MenuPanel/OtherApp3).interactable
get (/Canvas/MenuPanel/RateButton).interactable
press /Canvas/MenuPanel/SettingsButton
press /Canvas/SettingsPanel/Box/Credits
press /Canvas/CreditsPanel/Box/StorePage
frames 1
)",
                        {"--scene", "MainMenu"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(r.with("url").empty());
  for (auto& p : r.with("press")) {
    // Two of the five presses open panels inside the game and must work. The other three lead to
    // store addresses and must be refused.
    const bool opensAPanel =
        p["press"] == "/Canvas/MenuPanel/SettingsButton" || p["press"] == "/Canvas/SettingsPanel/Box/Credits";
    EXPECT_EQ(p["clicked"], opensAPanel) << p.dump();
  }
  EXPECT_EQ(r.get("(/Canvas/MenuPanel/OtherApp3).interactable"), false);
  EXPECT_EQ(r.get("(/Canvas/MenuPanel/RateButton).interactable"), true)
      << "the rating panel needs no address";
  auto notices = r.with("notice");
  // One notice for each refused press: OtherApp1, MoreButton and StorePage.
  ASSERT_EQ(notices.size(), 3u);
  for (auto& n : notices) EXPECT_EQ(n["notice"], "Not available in this version");
}

TEST_F(MenuScenario, ExitQuitsOnAndroidAndDoesNothingElsewhere) {
  // Both runs share this script. Its last command tells them apart, since it yields a result only
  // if the process is still running after Yes.
  const std::string script = R"(
press /Canvas/MenuPanel/ExitButton
press /Canvas/ExitPanel/Yes
get (/Canvas/ExitPanel).shown
)";
  DriverResult other = play(script, {"--scene", "MainMenu", "--platform", "other"});
  EXPECT_EQ(other.status, 0);
  EXPECT_TRUE(other.with("quit").empty());
  EXPECT_EQ(other.get("(/Canvas/ExitPanel).shown"), true);

  // The added store command comes after the exit, so it is one more command the Android run should
  // not reach.
  DriverResult android = play(script + "store TotalSP 5\n", {"--scene", "MainMenu", "--platform", "android"});
  EXPECT_EQ(android.status, 0);
  ASSERT_EQ(android.with("quit").size(), 1u);
  // The value of the quit event is the exit code, 0 for a normal end.
  EXPECT_EQ(android.with("quit")[0]["quit"], 0);
  EXPECT_TRUE(android.with("get").empty()) << "the process ended with the exit";
}

// The same button is pressed with the video finished, skipped, failed and not ready. Just the
// first pays, so the balance reads 100 at all three store commands.
TEST_F(MenuScenario, MenuVideoPaysHundredOnlyWhenFinished) {
  DriverResult r = play(R"(
run 0.1
ads rewardedVideo ready
press /Canvas/MenuPanel/FreeCoins
ads finish finished
store TotalSP
get MainMenuScript.ScoreText.text
press /Canvas/MenuPanel/FreeCoins
ads finish skipped
press /Canvas/MenuPanel/FreeCoins
ads finish failed
store TotalSP
ads rewardedVideo unready
press /Canvas/MenuPanel/FreeCoins
store TotalSP
get MainMenuScript.RewardedVideo
)",
                        {"--scene", "MainMenu"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(r.errors().empty()) << r.errors().front().dump();
  auto stores = r.with("store");
  ASSERT_EQ(stores.size(), 3u);
  EXPECT_EQ(stores[0]["value"], 100);
  EXPECT_EQ(r.get("MainMenuScript.ScoreText.text"), "100");
  EXPECT_EQ(stores[1]["value"], 100) << "skipped and failed pay nothing";
  // The count of 1 also shows that a skipped video is not logged as an error.
  EXPECT_EQ(r.logCount("The ad did not finish due to an error."), 1);
  EXPECT_EQ(stores[2]["value"], 100);
  // With no video ready the press ends in this log line, and the script has no ad to finish.
  EXPECT_EQ(r.logCount("Rewarded video is not ready at the moment! Please try again later!"), 1);
  // The value is 1 after presses on the menu's button and 2 after the completion panel's, where a
  // finished video raises the level reward and not the coins.
  EXPECT_EQ(r.get("MainMenuScript.RewardedVideo"), 1);
}

TEST_F(MenuScenario, CompletionPanelVideoRaisesTheLevelRewardEachTime) {
  // Mode and LevelIndex are stored before Scene_1 is loaded, so the level starts as delivery level
  // 1 without going through the menu. The driver starts with no scene for the same reason.
  DriverResult r = play(R"(
store Mode 1
store LevelIndex 1
load Scene_1
run 1
call LevelManager.ShowLevelCompleted
ads rewardedVideo ready
press /Canvas/CompletePanel/Video
ads finish finished
get LevelManager.Levelreward.text
press /Canvas/CompletePanel/Video
ads finish finished
get LevelManager.Levelreward.text
press /Canvas/CompletePanel/Video
ads finish skipped
press /Canvas/CompletePanel/Video
ads finish failed
get LevelManager.Levelreward.text
store LevelReward
get MainMenuScript.RewardedVideo
)",
                        {"--scene", "none"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(r.errors().empty()) << r.errors().front().dump();
  // The second finished video takes the reward from 650 to 750. The skipped and failed ones leave
  // the third reading at 750.
  EXPECT_EQ(r.get("LevelManager.Levelreward.text", 0), "650");
  EXPECT_EQ(r.get("LevelManager.Levelreward.text", 1), "750");
  EXPECT_EQ(r.get("LevelManager.Levelreward.text", 2), "750");
  // back() takes the last result, the reading of LevelReward at the end of the script, whatever
  // the store commands at its start reported.
  EXPECT_EQ(r.with("store").back()["value"], 750);
  EXPECT_EQ(r.get("MainMenuScript.RewardedVideo"), 2);
}

// Each press is followed by a frame before the results are read. Two presses online and one
// offline must give two intents and 100 coins, so being offline stops both the share and the
// payment.
TEST_F(MenuScenario, LinkSharePaysFiftyPerPressOnlineAndPrintsTheChooserIntent) {
  DriverResult r = play(R"(
network on
press /Canvas/MenuPanel/ShareButton
frames 1
press /Canvas/MenuPanel/ShareButton
frames 1
store TotalSP
get MainMenuScript.ScoreText.text
network off
press /Canvas/MenuPanel/ShareButton
frames 1
store TotalSP
)",
                        {"--scene", "MainMenu"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  auto intents = r.with("intent");
  ASSERT_EQ(intents.size(), 2u);
  // The intent is compared as a whole object, so an extra or missing field fails as well as a
  // wrong value.
  EXPECT_EQ(
      intents[0]["intent"],
      (json{{"action", "android.intent.action.SEND"},
            {"type", "text/plain"},
            {"extras",
             {{"android.intent.extra.SUBJECT", "Santa Cart"},
              {"android.intent.extra.TEXT", "https://store.example.com/apps/details?id=com.santacart.game"}}},
            {"chooser", "Share Via"}}));
  // Two shares at 50 coins each make 100, and pressing twice in a row is paid twice.
  EXPECT_EQ(r.with("store")[0]["value"], 100);
  EXPECT_EQ(r.get("MainMenuScript.ScoreText.text"), "100");
  EXPECT_EQ(r.with("store")[1]["value"], 100) << "offline: no coins";
}

// The assets with real store addresses are needed here, since with placeholder ones the StorePage
// button is refused.
TEST_F(MenuScenario, TheCreditsPageSharesTheGamesLinkAndOpensItsStorePage) {
  DriverResult r = play(R"(
press /Canvas/MenuPanel/SettingsButton
press /Canvas/SettingsPanel/Box/Credits
press /Canvas/CreditsPanel/Box/ShareGame
frames 1
press /Canvas/CreditsPanel/Box/StorePage
frames 1
store TotalSP
)",
                        {"--scene", "MainMenu", "--assets", storeAssets()});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  for (auto& p : r.with("press")) EXPECT_EQ(p["clicked"], true) << p.dump();
  const std::string page = "https://play.google.com/store/apps/details?id=com.santacart.game";
  auto intents = r.with("intent");
  ASSERT_EQ(intents.size(), 1u);
  EXPECT_EQ(intents[0]["intent"]["type"], "text/plain");
  // Indexing a non-const JSON object with an absent key gives null, so this holds both when the
  // field is missing and when it is null. The menu's own share button names a chooser instead.
  EXPECT_EQ(intents[0]["intent"]["chooser"], nullptr) << "the link share goes straight to the send intent";
  EXPECT_EQ(intents[0]["intent"]["extras"]["android.intent.extra.TEXT"], page);
  auto urls = r.with("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], "market://details?id=com.santacart.game");
  // The shared text and the page the desktop opens are the same web address, although the button
  // asks for the in-app form.
  EXPECT_EQ(urls[0]["opens"], page);
  // The menu's share button pays 50 coins, but sharing from the credits page leaves the fresh
  // balance at 0.
  EXPECT_EQ(r.with("store")[0]["value"], 0) << "neither pays coins";
}

}  // namespace
}  // namespace sc::test

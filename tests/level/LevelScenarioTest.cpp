// Whole levels played through the headless driver, from the level scene's
// load to the reward.
#include <map>

#include <gtest/gtest.h>

#include "level/RewardTable.hpp"
#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

// The number of checkpoints of every route of the level scene ("/DeliveryRoute7"), read from the scene.
const std::map<std::string, int>& checkpointCounts() {
  // The lambda runs once, on the first call, so a single driver run serves every test that builds
  // a route; later calls return the finished map.
  static const std::map<std::string, int> counts = [] {
    TempDir dir;
    std::vector<std::string> routes;
    std::string script = "load Scene_1\n";
    for (const char* mode : {"/DeliveryRoute", "/ParkingRoute"})
      for (int k = 1; k <= 20; ++k) {
        // The path is stored before the query is built, because the query reads it back through
        // routes.back(). For k = 7 in the first mode this asks "get
        // PointCollection@(/DeliveryRoute7).Points.count".
        routes.push_back(mode + std::to_string(k));
        script += "get PointCollection@(" + routes.back() + ").Points.count\n";
      }
    DriverResult r = runDriver(script, {dir.path(), {"--scene", "none"}});
    std::map<std::string, int> out;
    for (auto& route : routes) {
      nlohmann::json n = r.get("PointCollection@(" + route + ").Points.count");
      // A route without a whole-number answer is entered as 0 rather than left out, so at() in
      // playRoute still finds it and the check there fails with the route's name.
      out[route] = n.is_number_integer() ? n.get<int>() : 0;
    }
    return out;
  }();
  return counts;
}

// Enters every checkpoint and then the delivery point of `route` with the
// cart, a frame apart so that each newly shown checkpoint is live.
std::string playRoute(const std::string& route) {
  // at() throws for a path that is not in the map, that is, for a number outside 1 to 20 or
  // another prefix.
  int n = checkpointCounts().at(route);
  // This has to be an EXPECT: an ASSERT returns without a value, which a function returning a
  // string cannot do.
  EXPECT_GE(n, 2) << route;
  std::string s;
  // With n = 3 this enters CP0, CP1 and CP2 in that order, each after one frame. The order
  // matters, as a checkpoint that is still hidden takes no entry.
  for (int cp = 0; cp < n; ++cp) s += "frames 1\nenter " + route + "/CP" + std::to_string(cp) + " Player\n";
  return s + "frames 1\nenter " + route + "/Delivery Player\n";
}

// Runs a script in the caller's directory and adds a test failure for a bad exit status and for
// each error the driver reports. These failures do not stop the test, so the result is returned
// for the caller's own checks.
DriverResult play(const std::string& script, TempDir& dir) {
  DriverResult r = runDriver(script, {dir.path(), {"--scene", "none"}});
  EXPECT_EQ(r.status, 0) << r.stderrText;
  for (auto& e : r.errors()) ADD_FAILURE() << e.dump();
  return r;
}

TEST(LevelScenario, DeliveryLevelOneFromTheCallToTheRewardThenTheNextLevel) {
  TempDir dir;
  DriverResult r = play(R"(store Mode 1
store LevelIndex 1
store CartNo 2
load Scene_1
run 5.9
get LevelManager.callpanel.shown
run 0.2
get LevelManager.callpanel.shown
get LevelManager.CallingKid.text
press /Canvas/CallPanel/Answer
get LevelManager.callpanel.shown
get LevelManager.ArrowTrigger[1].shown
get LevelManager.timerScript.shown
)" + playRoute("/DeliveryRoute1") +
                            R"(get PointCollection.ArrowRotationTarget
get LevelManager.Complete_Panel.shown
run 2.1
get LevelManager.Complete_Panel.shown
get LevelManager.TotalReward.text
store TotalSP
store Levels
press /Canvas/CompletePanel/Next
run 1.1
scene
store LevelIndex
get LevelManager.getLevel
)",
                        dir);
  EXPECT_EQ(r.get("LevelManager.callpanel.shown", 0), false);
  EXPECT_EQ(r.get("LevelManager.callpanel.shown", 1), true);
  std::string caption = r.get("LevelManager.CallingKid.text");
  EXPECT_TRUE(caption.ends_with(" IS CALLING YOU")) << caption;
  EXPECT_EQ(r.get("LevelManager.callpanel.shown", 2), false);
  EXPECT_EQ(r.get("LevelManager.ArrowTrigger[1].shown"), true);
  EXPECT_EQ(r.get("LevelManager.timerScript.shown"), true);
  for (auto& e : r.with("enter")) EXPECT_EQ(e["delivered"], true) << e.dump();
  EXPECT_EQ(r.get("PointCollection.ArrowRotationTarget"), nullptr);
  EXPECT_EQ(r.get("LevelManager.Complete_Panel.shown", 0), false);
  EXPECT_EQ(r.get("LevelManager.Complete_Panel.shown", 1), true);
  EXPECT_EQ(r.get("LevelManager.TotalReward.text"), "780");
  auto stores = r.with("store");
  ASSERT_EQ(stores.size(), 3u);
  EXPECT_EQ(stores[0], json({{"store", "TotalSP"}, {"value", 780}}));
  EXPECT_EQ(stores[1], json({{"store", "Levels"}, {"value", 1}}));
  EXPECT_EQ(r.eventCount("DeliveryLevelStart 1"), 1);
  EXPECT_EQ(r.eventCount("DeliveryLevelComplete 1"), 1);
  EXPECT_EQ(r.with("scene").at(0)["scene"], "Scene_1");
  EXPECT_EQ(stores[2], json({{"store", "LevelIndex"}, {"value", 2}}));
  EXPECT_EQ(r.get("LevelManager.getLevel"), 2);
  EXPECT_EQ(r.eventCount("DeliveryLevelStart 2"), 1);
  EXPECT_EQ(r.with("loaded").size(), 2u);
}

TEST(LevelScenario, ADeliveryJustBeforeAPauseCompletesAtTheResumeWithItsRewards) {
  TempDir dir;
  DriverResult r = play(R"(store Mode 1
store LevelIndex 1
load Scene_1
run 6.2
press /Canvas/CallPanel/Answer
)" + playRoute("/DeliveryRoute1") +
                            R"(run 0.5
press /Canvas/GamePlayPanel/Pause
run 3
get LevelManager.Complete_Panel.shown
press /Canvas/PausePanel/Resume
get LevelManager.Complete_Panel.shown
get LevelManager.TotalReward.text
store TotalSP
store Levels
run 10
get LevelManager.OverPanel.shown
)",
                        dir);
  EXPECT_EQ(r.get("LevelManager.Complete_Panel.shown", 0), false) << "held while paused";
  EXPECT_EQ(r.get("LevelManager.Complete_Panel.shown", 1), true) << "completed at the resume";
  EXPECT_EQ(r.get("LevelManager.TotalReward.text"), "780");
  auto stores = r.with("store");
  ASSERT_EQ(stores.size(), 2u);
  EXPECT_EQ(stores[0]["value"], 780);
  EXPECT_EQ(stores[1]["value"], 1);
  EXPECT_EQ(r.get("LevelManager.OverPanel.shown"), false) << "the countdown never fails it";
}

TEST(LevelScenario, ParkingLevelOneWalksToTheCartThenPlaysTheRoute) {
  TempDir dir;
  DriverResult r = play(R"(store Mode 2
store LevelIndex2 1
load Scene_1
run 1
get LevelManager.GamePlayPanel.shown
get LevelManager.ArrowTrigger2[1].shown
run 10
get LevelManager.GamePlayPanel.shown
get LevelManager.ArrowTrigger2[1].shown
get LevelManager.timerScript.shown
get (/GuideArrows/Arrow1).shown
get (/ParkingLevels/Level1).shown
get LevelManager.callpanel.shown
)" + playRoute("/ParkingRoute1") +
                            R"(run 2.1
get LevelManager.Complete_Panel.shown
store TotalSP
store Levels2
)",
                        dir);
  EXPECT_EQ(r.get("LevelManager.GamePlayPanel.shown", 0), false);
  EXPECT_EQ(r.get("LevelManager.ArrowTrigger2[1].shown", 0), false);
  EXPECT_EQ(r.get("LevelManager.GamePlayPanel.shown", 1), true);
  EXPECT_EQ(r.get("LevelManager.ArrowTrigger2[1].shown", 1), true);
  EXPECT_EQ(r.get("LevelManager.timerScript.shown"), true);
  EXPECT_EQ(r.get("(/GuideArrows/Arrow1).shown"), true);
  EXPECT_EQ(r.get("(/ParkingLevels/Level1).shown"), false);
  EXPECT_EQ(r.get("LevelManager.callpanel.shown"), false);
  EXPECT_EQ(r.get("LevelManager.Complete_Panel.shown"), true);
  EXPECT_EQ(r.eventCount("ParkingLevelStart 1"), 1);
  EXPECT_EQ(r.eventCount("ParkingLevelComplete 1"), 1);
  auto stores = r.with("store");
  ASSERT_EQ(stores.size(), 2u);
  EXPECT_EQ(stores[0]["value"], 780);
  EXPECT_EQ(stores[1]["value"], 1);
}

// The first level of each mode says, when its route appears, that the rings count in order; the
// hint goes after a few seconds, and later levels do without it. The delivery there frames the
// child and the gift waiting on the doorstep with the route.
TEST(LevelScenario, TheFirstLevelOfEachModeSaysTheRingsCountInOrder) {
  TempDir dir;
  DriverResult r = play(R"(store Mode 1
store LevelIndex 1
load Scene_1
run 6.2
get (/Canvas/RingHint).shown
press /Canvas/CallPanel/Answer
get (/Canvas/RingHint).shown
get FrameOnEntry@(/DeliveryRoute1/Delivery).places[0]
get FrameOnEntry@(/DeliveryRoute1/Delivery).places[1].shown
run 9
get (/Canvas/RingHint).shown
store LevelIndex 2
load Scene_1
run 6.2
press /Canvas/CallPanel/Answer
get (/Canvas/RingHint).shown
store Mode 2
store LevelIndex2 1
load Scene_1
run 10
get LevelManager.ArrowTrigger2[1].shown
get (/Canvas/RingHint).shown
)",
                        dir);
  const std::string hint = "(/Canvas/RingHint).shown";
  EXPECT_EQ(r.get(hint, 0), false) << "not before the route";
  EXPECT_EQ(r.get(hint, 1), true) << "Delivery 1, the call answered";
  EXPECT_EQ(r.get("FrameOnEntry@(/DeliveryRoute1/Delivery).places[0]"), "/DeliveryRoute1/Kid");
  EXPECT_EQ(r.get("FrameOnEntry@(/DeliveryRoute1/Delivery).places[1].shown"), true) << "the gift";
  EXPECT_EQ(r.get(hint, 2), false) << "gone after its few seconds";
  EXPECT_EQ(r.get(hint, 3), false) << "Delivery 2";
  EXPECT_EQ(r.get("LevelManager.ArrowTrigger2[1].shown"), true);
  EXPECT_EQ(r.get(hint, 4), true) << "Parking 1, Santa aboard";
}

TEST(LevelScenario, CompletionPanelVideoButtonPaysAHundredMoreOnceTheVideoFinishes) {
  TempDir dir;
  // ShowLevelCompleted is called directly, so no route has to be played. The video must be ready
  // before the press, and one frame passes after its finish before the texts are read.
  DriverResult r = play(R"(store Mode 1
store LevelIndex 3
load Scene_1
run 1
call LevelManager.ShowLevelCompleted
ads rewardedVideo ready
press /Canvas/CompletePanel/Video
get MainMenuScript.RewardedVideo
ads finish finished
frames 1
get LevelManager.Levelreward.text
get LevelManager.TotalReward.text
store TotalSP
)",
                        dir);
  EXPECT_EQ(r.get("MainMenuScript.RewardedVideo"), 2);
  EXPECT_EQ(r.get("LevelManager.Levelreward.text"), "800");
  // The panel's total and the stored total must agree at 1090, so the bonus has to reach both the
  // text and the store.
  EXPECT_EQ(r.get("LevelManager.TotalReward.text"), "1090");
  ASSERT_EQ(r.with("store").size(), 1u);
  EXPECT_EQ(r.with("store")[0]["value"], 1090);
}

TEST(LevelScenario, TheCompletionPanelSharesAPictureOfTheScreen) {
  TempDir dir;
  DriverResult r = play(R"(store Mode 1
store LevelIndex 2
load Scene_1
run 1
call LevelManager.ShowLevelCompleted
press /Canvas/CompletePanel/ShareShot
press /Canvas/CompletePanel/ShareShot
frames 2
get (/Canvas/CompletePanel/Next).Picture.color
)",
                        dir);
  auto intents = r.with("intent");
  ASSERT_EQ(intents.size(), 1u) << "a second press during the capture sends nothing more";
  const json& intent = intents[0]["intent"];
  EXPECT_EQ(intent["action"], "android.intent.action.SEND");
  EXPECT_EQ(intent["type"], "image/jpeg");
  EXPECT_EQ(intent["extras"]["android.intent.extra.TEXT"], "I delivered a gift in Santa Cart!");
  std::string stream = intent["extras"]["android.intent.extra.STREAM"];
  EXPECT_TRUE(stream.starts_with("file://") && stream.ends_with(".png")) << stream;
  EXPECT_EQ(r.get("(/Canvas/CompletePanel/Next).Picture.color")[3], 1)
      << "the buttons come back after the capture";
}

TEST(LevelScenario, APaidSkipAsksFirstAndOnlyItsYesPays) {
  TempDir dir;
  // Skip is pressed twice, answered first with No and then with Yes. The doubled Yes would take
  // the 150 down to -50 if each press were charged.
  DriverResult r = play(R"(store Mode 1
store LevelIndex 4
store Levels 3
store TotalSP 150
load Scene_1
run 1
press /Canvas/GamePlayPanel/Pause
press /Canvas/PausePanel/Skip
get LevelManager.SkipConfirm.shown
store TotalSP
press /Canvas/SkipConfirm/Box/No
get LevelManager.SkipConfirm.shown
press /Canvas/PausePanel/Skip
press /Canvas/SkipConfirm/Box/Yes
press /Canvas/SkipConfirm/Box/Yes
store TotalSP
store LevelIndex
)",
                        dir);
  EXPECT_EQ(r.get("LevelManager.SkipConfirm.shown", 0), true);
  EXPECT_EQ(r.get("LevelManager.SkipConfirm.shown", 1), false);
  auto stores = r.with("store");
  ASSERT_EQ(stores.size(), 3u);
  EXPECT_EQ(stores[0]["value"], 150) << "asking costs nothing";
  // One charge of 100 leaves 150 - 100 = 50, and the skip moves LevelIndex from 4 to 5.
  EXPECT_EQ(stores[1]["value"], 50) << "one yes, one charge";
  EXPECT_EQ(stores[2]["value"], 5);
}

TEST(LevelScenario, EveryLevelOfBothModesCanBeCompleted) {
  TempDir dir;
  std::string script;
  for (int mode : {1, 2}) {
    for (int level = 1; level <= 20; ++level) {
      std::string n = std::to_string(level);
      script += "store Mode " + std::to_string(mode) + "\nstore " +
                (mode == 1 ? "LevelIndex " : "LevelIndex2 ") + n + "\nload Scene_1\n";
      // Delivery: the call comes after 6 s; Parking: the walk ends the same way for every level.
      script += mode == 1 ? "run 6.1\ncall LevelManager.RecieveCall\n" : "run 6\n";
      script += playRoute(std::string(mode == 1 ? "/DeliveryRoute" : "/ParkingRoute") + n);
      script += "run 2.1\nget LevelManager.Complete_Panel.shown\n";
      script += "store LevelReward\nstore TimeReward\nstore TotalSP\n";
    }
  }
  script += "store Levels\nstore Levels2\n";
  DriverResult r = play(script, dir);
  for (size_t i = 0; i < 40; ++i)
    EXPECT_EQ(r.get("LevelManager.Complete_Panel.shown", i), true) << "play " << i;
  for (int level = 1; level <= 20; ++level) {
    EXPECT_EQ(r.eventCount("DeliveryLevelComplete " + std::to_string(level)), 1) << level;
    EXPECT_EQ(r.eventCount("ParkingLevelComplete " + std::to_string(level)), 1) << level;
  }
  auto stores = r.with("store");
  ASSERT_EQ(stores.size(), 40 * 3 + 2u);
  EXPECT_EQ(stores[120]["value"], 20);
  EXPECT_EQ(stores[121]["value"], 20);
  // What each completion paid, Delivery's 20 levels and then Parking's, and the coins grown by it.
  int total = 0;
  for (size_t i = 0; i < 40; ++i) {
    auto [level, levelReward, timeReward] = kRewards[i % 20];
    SCOPED_TRACE((i < 20 ? "Delivery level " : "Parking level ") + std::to_string(level));
    EXPECT_EQ(stores[3 * i]["value"], levelReward);
    EXPECT_EQ(stores[3 * i + 1]["value"], timeReward);
    total += levelReward + timeReward;
    EXPECT_EQ(stores[3 * i + 2]["value"], total);
  }
}

}  // namespace
}  // namespace sc::test

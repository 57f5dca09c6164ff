// `--autoplay` from launch, and the driver's `autopilot` command.
#include <string>

#include <gtest/gtest.h>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

// Merges scene loads and named events into one list in output order, so a test can check how they
// interleave. Lines of other kinds, and events that are not strings, are left out.
std::vector<std::string> sequence(const DriverResult& r) {
  std::vector<std::string> out;
  for (auto& l : r.lines) {
    if (l.contains("loaded")) out.push_back("loaded " + l["loaded"].get<std::string>());
    if (l.contains("event") && l["event"].is_string()) out.push_back(l["event"]);
  }
  return out;
}

TEST(AutopilotLaunch, AutoplayGoesFromStartUpThroughTheMenuToDeliveryLevelOneAndOnToTheNext) {
  TempDir dir;
  // Long enough for the real town's first two routes; the game goes on after that.
  DriverResult r = runDriver("run 150\nstore Levels\nstore Levels2\nstore Mode\nstore TotalSP\nautopilot\n",
                             {dir.path(), {"--autoplay"}});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  for (auto& e : r.errors()) ADD_FAILURE() << e.dump();
  std::vector<std::string> seen = sequence(r);
  std::vector<std::string> expected = {"loaded Start",
                                       "loaded Load",
                                       "Version 16",
                                       "loaded MainMenu",
                                       "loaded Scene_1",
                                       "DeliveryLevelStart 1",
                                       "DeliveryLevelComplete 1",
                                       "loaded Scene_1",
                                       "DeliveryLevelStart 2"};
  // Has to stop the test here, since the slice below would run past the end of a shorter list.
  ASSERT_GE(seen.size(), expected.size());
  // Compares only the leading entries, because the game plays on for the rest of the 150 seconds
  // and may add more.
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + static_cast<long>(expected.size())),
            expected);
  for (auto& want : {"autopilot pressed /Canvas/MenuPanel/PlayButton (Play)",
                     "autopilot pressed /Canvas/LevelSelectionPanel/Levels/Level1 (OnClickLevel 1)",
                     "autopilot pressed /Canvas/CallPanel/Answer (RecieveCall)",
                     "autopilot pressed /Canvas/CompletePanel/Next (Next)"})
    EXPECT_GE(r.logCount(want), 1) << want;
  auto stores = r.with("store");
  ASSERT_EQ(stores.size(), 4u);
  EXPECT_GE(stores[0]["value"].get<int>(), 1) << "Levels";
  EXPECT_EQ(stores[1]["value"], 0) << "Levels2";
  EXPECT_EQ(stores[2]["value"], 1) << "Mode";
  // Level 1 pays 400 + 50 + 100 = 550 for the level and 170 + 30 * 2 = 230 for the time, 780
  // together. It is a lower bound because the second level may have paid as well.
  EXPECT_GE(stores[3]["value"].get<int>(), 780) << "TotalSP";
  EXPECT_EQ(r.with("autopilot").at(0)["autopilot"]["on"], true);
}

TEST(AutopilotLaunch, DriverSwitchesItOnAndOffAndRejectsOtherWords) {
  TempDir dir;
  DriverResult r = runDriver(R"(store Mode 1
store LevelIndex 1
load Scene_1
autopilot
autopilot on
run 8
autopilot
vehicle
autopilot off
autopilot
run 3
vehicle
autopilot sideways
autopilot on off
)",
                             {dir.path(), {"--scene", "none"}});
  auto status = r.with("autopilot");
  // Only the bare "autopilot" commands answer with a status: before switching on, after 8 seconds
  // of play, and after switching off. The "on" and "off" forms add none.
  ASSERT_EQ(status.size(), 3u);
  EXPECT_EQ(status[0]["autopilot"]["on"], false);
  EXPECT_EQ(status[0]["autopilot"]["phase"], "off");
  EXPECT_EQ(status[1]["autopilot"]["on"], true);
  EXPECT_EQ(status[1]["autopilot"]["phase"], "driving");
  EXPECT_EQ(status[1]["autopilot"]["lastPressed"], "RecieveCall");
  EXPECT_TRUE(status[1]["autopilot"]["target"].is_string()) << "a checkpoint to drive to";
  EXPECT_EQ(status[2]["autopilot"]["phase"], "off");
  auto cart = r.with("vehicle");
  ASSERT_EQ(cart.size(), 2u);
  EXPECT_GT(cart[0]["vehicle"]["speed"].get<double>(), 2) << "the autopilot drove off after answering";
  // The first reading is taken just before the autopilot is switched off and the second 3 seconds
  // later. The drop of more than 1 shows that no throttle was left held.
  EXPECT_LT(cart[1]["vehicle"]["speed"].get<double>(), cart[0]["vehicle"]["speed"].get<double>() - 1)
      << "released, the cart only rolls on";
  auto errors = r.errors();
  // Two errors mean that the script went on after the first rejected command, and that a surplus
  // word is refused even when the first one is valid.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0]["line"], 13);
  EXPECT_NE(errors[0]["error"].get<std::string>().find("autopilot [on|off]"), std::string::npos)
      << errors[0].dump();
  EXPECT_EQ(errors[1]["line"], 14);
  // Rejected commands do not stop the run but show in its exit status, so this test expects 1
  // where the others expect 0.
  EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace sc::test

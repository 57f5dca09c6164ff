// Every campaign level played by the autopilot with the real scenes, cart
// and physics: from the menu's level button to the completion panel, then
// the coins and progress it paid. One case per level and mode.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autopilot/DriverSession.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

struct LevelCase {
  int mode;              // 1 Delivery, 2 Parking
  int level;             // 1..20
  bool slowest = false;  // with cart 0, the slowest, which must keep 20 % of the countdown (at most 35 % on level 20)
  int cart() const { return slowest ? 0 : (level - 1) % 7; }  // every cart drives some levels
  std::string name() const {
    return (mode == 1 ? "Delivery" : "Parking") + std::to_string(level) + (slowest ? "SlowestCart" : "");
  }
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name() << " with cart " << c.cart(); }

std::vector<LevelCase> everyLevel() {
  std::vector<LevelCase> out;
  for (int mode : {1, 2})
    for (int level = 1; level <= 20; ++level) out.push_back({mode, level});
  // Every level with the slowest cart: each stays winnable, and the longest ones still ask something.
  for (int mode : {1, 2})
    for (int level = 1; level <= 20; ++level) out.push_back({mode, level, true});
  return out;
}

// The rewards of level n: 400 plus 50 for each even and 100 for each odd i in 0..n; 170 + 30(n + 1).
int levelReward(int n) {
  int r = 400;
  for (int i = 0; i <= n; ++i) r += i % 2 == 0 ? 50 : 100;
  return r;
}
int timeReward(int n) { return 170 + 30 * (n + 1); }

// How long the game may take beyond the countdown: the call or Santa's walk, the load, the hand-over.
constexpr double kSlackSeconds = 40;
constexpr double kPollSeconds = 2;

class AutopilotLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AutopilotLevel, PlaysFromTheLevelButtonToTheCompletionPanelAndIsPaid) {
  const LevelCase c = GetParam();
  const std::string progressKey = c.mode == 1 ? "Levels" : "Levels2";
  const std::string otherKey = c.mode == 1 ? "Levels2" : "Levels";
  const std::string panel = c.mode == 1 ? "LevelSelectionPanel" : "LevelSelectionPanel2";
  TempDir dir;
  DriverSession game(dir.path(), {"--scene", "none"});
  ASSERT_TRUE(game.alive()) << "cannot start " << SANTA_BINARY;

  // Progress so that the level's button is open, then the menu as the player finds it.
  game.send("store " + progressKey + " " + std::to_string(c.level - 1) + "\nload MainMenu\nrun 1");
  const std::vector<std::string> buttons = {
      "/Canvas/MenuPanel/PlayButton", "/Canvas/CartSelectionPanel/Carts/Cart" + std::to_string(c.cart()),
      "/Canvas/CartSelectionPanel/Select",
      std::string("/Canvas/ModeSelection/") + (c.mode == 1 ? "Delivery" : "Parking"),
      "/Canvas/" + panel + "/Levels/Level" + std::to_string(c.level)};
  for (const std::string& b : buttons) {
    auto lines = game.send("press " + b + "\nrun 0.5");
    ASSERT_FALSE(lines.empty()) << b;
    bool clicked = false;
    for (auto& l : lines)
      if (l.contains("press")) clicked = l["clicked"] == true;
    ASSERT_TRUE(clicked) << "the menu button " << b << " could not be pressed";
  }
  game.send("autopilot on");
  std::string scene;
  for (int i = 0; i < 20 && scene != "Scene_1" && game.alive(); ++i)
    for (auto& l : game.send("run 0.5\nscene"))
      if (l.contains("scene")) scene = l["scene"];
  ASSERT_EQ(scene, "Scene_1") << "the level did not load";
  ASSERT_EQ(game.get("LevelManager.getLevel" + std::string(c.mode == 1 ? "" : "2")), c.level);
  const json start = game.get("GameTime.Seconds");
  ASSERT_TRUE(start.is_number_integer()) << start.dump();
  const int startSeconds = start.get<int>();

  bool completed = false, failed = false;
  double played = 0;
  for (; played < startSeconds + kSlackSeconds && game.alive(); played += kPollSeconds) {
    game.send("run " + std::to_string(kPollSeconds));
    completed = game.get("LevelManager.Complete_Panel.shown") == true;
    failed = game.get("LevelManager.OverPanel.shown") == true;
    if (completed || failed) break;
  }
  const json left = game.get("GameTime.Seconds");
  json pilot;
  for (auto& l : game.send("autopilot"))
    if (l.contains("autopilot")) pilot = l["autopilot"];
  ASSERT_FALSE(failed) << c.name() << ": the countdown ran out; autopilot " << pilot.dump();
  ASSERT_TRUE(completed) << c.name() << ": no result after " << played << " s; autopilot " << pilot.dump();

  ASSERT_TRUE(left.is_number_integer()) << left.dump();
  const int secondsLeft = left.get<int>();
  std::printf("[ autopilot ] %s (cart %d): %d of %d s left, %d back-outs\n", c.name().c_str(), c.cart(),
              secondsLeft, startSeconds, pilot.value("backOuts", -1));
  RecordProperty("secondsLeft", secondsLeft);
  RecordProperty("countdown", startSeconds);
  EXPECT_GE(secondsLeft * 5, startSeconds) << "less than a fifth of the countdown left";
  if (c.slowest && c.level == 20) {
    EXPECT_LE(secondsLeft * 100, startSeconds * 35) << "more than 35 % of the countdown left";
  }
  EXPECT_EQ(game.store("TotalSP"), levelReward(c.level) + timeReward(c.level));
  EXPECT_EQ(game.store(progressKey), c.level);
  EXPECT_EQ(game.store(otherKey), 0);
  EXPECT_EQ(game.get("LevelManager.TotalReward.text"),
            std::to_string(levelReward(c.level) + timeReward(c.level)));
  EXPECT_EQ(game.finish(), 0) << game.stderrText();
  for (auto& e : game.errors()) ADD_FAILURE() << e.dump();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotLevel, ::testing::ValuesIn(everyLevel()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name(); });

}  // namespace
}  // namespace sc::test

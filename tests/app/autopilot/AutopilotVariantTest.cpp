// The autopilot plays the single-scene variant from its menu through all
// twenty levels, continuing after each completion, with the real scene,
// carts and physics; every level is won before the countdown runs out.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

TEST(AutopilotVariant, WinsEveryOneOfTheTwentyLevelsInTurn) {
  TempDir dir;
  // 20 levels of at most a few minutes each; the run stops soon after the last.
  std::string script;
  for (int i = 0; i < 120; ++i) script += "run 20\nstore LevelIndex\n";
  script += "store Levels\nstore TotalSP\n";
  DriverResult r = runDriver(script, DriverOptions{dir.path(), {"--variant", "--autoplay"}});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  for (auto& e : r.errors()) ADD_FAILURE() << e.dump();
  std::vector<int> completed;
  for (auto& e : r.with("event")) {
    if (e["event"] == "level_complete") completed.push_back(e["level_index"].get<int>());
    if (e["event"] == "level_start" && completed.size() >= 20) break;
  }
  ASSERT_GE(completed.size(), 20u) << "levels won: " << completed.size();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(completed[static_cast<size_t>(i)], i + 1) << "in level order";
  // A lost level shows the failure panel, whose restart the autopilot would press.
  EXPECT_EQ(r.logCount("autopilot pressed /GameCanvas/OverPanel/Restart (Restart)"), 0)
      << "no level was lost";
}

}  // namespace
}  // namespace sc::test

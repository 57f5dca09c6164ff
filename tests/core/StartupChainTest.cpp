// The start-up chain of a launch: the start-up scene, one frame of "Load",
// then the menu; the build marker event once per launch.
#include <gtest/gtest.h>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

// Prints the scene name after each of the frames around the one-second mark.
const char* kChainScript = R"(scene
frames 59
scene
frames 1
scene
frames 1
scene
run 3
scene
get screen.requested
)";

std::vector<std::string> sceneNames(const DriverResult& r) {
  std::vector<std::string> out;
  for (auto& l : r.with("scene")) out.push_back(l["scene"].get<std::string>());
  return out;
}

TEST(StartupChain, MenuFollowsOneSecondAfterLaunchAfterOneFrameOfLoad) {
  TempDir dir;
  DriverResult r = runDriver(kChainScript, {dir.path(), {}});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(r.errors().empty()) << r.errors().front();
  EXPECT_EQ(sceneNames(r), (std::vector<std::string>{"Start", "Start", "Load", "MainMenu", "MainMenu"}));
  EXPECT_EQ(r.eventCount("Version 16"), 1);
  EXPECT_EQ(r.get("screen.requested"), nlohmann::json::parse("[1280, 720, false]"));
}

TEST(StartupChain, EachLaunchSendsTheBuildMarkerOnce) {
  TempDir dir;
  // The same data folder: a second launch of the same install.
  for (int launch = 0; launch < 2; ++launch) {
    DriverResult r = runDriver("run 5\nload Scene_1\nrun 1\nscene\n", {dir.path(), {}});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.eventCount("Version 16"), 1) << launch;
    EXPECT_EQ(r.with("loaded").size(), 4u) << launch;  // Start, Load, MainMenu, Scene_1
  }
}

}  // namespace
}  // namespace sc::test

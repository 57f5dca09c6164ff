// The variant played end to end through the driver: from the menu canvas to
// level 1, along its route to the delivery, on to level 2 on the gameplay
// canvas after the reload, and back to the menu canvas.
#include <string>
#include <vector>

#include "variant/VariantRun.hpp"

namespace sc::test {
namespace {

class VariantScenario : public VariantRun {};

// Two runs are made. The first only counts the checkpoints, because the script of the second needs
// a pair of lines for each. Every play call has its own data folder, so the first leaves no stored
// values behind for the second.
TEST_F(VariantScenario, MenuToLevelOneAlongTheRouteThenLevelTwoAfterTheReloadAndBackToTheMenu) {
  const std::string route = "PointCollection@(ButtonCode.levelPoints[0])";
  DriverResult probe = play("get " + route + ".Points.count\n");
  expectClean(probe);
  const int points = probe.get(route + ".Points.count").get<int>();
  // With fewer than two checkpoints the route could not show that they appear one after the other.
  ASSERT_GE(points, 2);

  // The 3.1 s wait covers the loading panel, and the 6.1 s wait comes before the call panel's
  // Answer button is pressed.
  std::string script = R"(
press /MenuCanvas/MainPanel/PlayButton
press /MenuCanvas/GaragePanel/Select
press /MenuCanvas/LevelPanel/Levels/Level1
run 3.1
get MainMenuCode.gamePlayCanvas.shown
run 6.1
press /GameCanvas/CallPanel/Answer
get ButtonCode.timeObj.shown
get (/GameCanvas/RingHint).shown
)";
  // Each checkpoint's visibility is read just before the player enters it, so it must have been
  // brought up by entering the one before.
  for (int i = 0; i < points; ++i) {
    script += "get " + route + ".Points[" + std::to_string(i) + "].shown\n";
    script += "enter " + route + ".Points[" + std::to_string(i) + "] Player\n";
  }
  script += R"(enter (/VariantRoute0/Delivery) Player
run 2.1
get ButtonCode.Complete_Panel.shown
store TotalSP
store LevelIndex
press /GameCanvas/CompletePanel/Next
frames 2
scene
get MainMenuCode.gamePlayCanvas.shown
get MainMenuCode.menuCanvas.shown
get ButtonCode.index
get ButtonCode.Levels[1].shown
press /GameCanvas/GamePlayPanel/Pause
press /GameCanvas/PausePanel/Menu
run 1.1
frames 2
get MainMenuCode.menuCanvas.shown
get MainMenuCode.gamePlayCanvas.shown
get MainMenuCode.ManinmanuPanal.shown
get MainMenuCode.isShowMenu
)";
  DriverResult r = play(script);
  expectClean(r);
  // A press that did not click is reported here with its path, instead of only as a wrong state
  // further on.
  for (auto& p : r.with("press")) EXPECT_EQ(p["clicked"], true) << p.dump();
  EXPECT_EQ(r.get("MainMenuCode.gamePlayCanvas.shown", 0), true);
  EXPECT_EQ(r.get("ButtonCode.timeObj.shown"), true);
  EXPECT_EQ(r.get("(/GameCanvas/RingHint).shown"), true) << "the first level says the rings count in order";
  for (int i = 0; i < points; ++i)
    EXPECT_EQ(r.get(route + ".Points[" + std::to_string(i) + "].shown"), true)
        << "checkpoint " << i << " in turn";
  EXPECT_EQ(r.get("ButtonCode.Complete_Panel.shown"), true);
  // TotalSP comes first and LevelIndex second, as in the script. The 1 is the index of level 2,
  // which the gameplay side must select after the reload.
  EXPECT_EQ(storedValues(r), (std::vector<int>{650, 1}));
  const auto loaded = r.with("loaded");
  ASSERT_EQ(loaded.size(), 3u) << "the first load, the continue and the menu";
  EXPECT_EQ(r.get("MainMenuCode.gamePlayCanvas.shown", 1), true) << "level 2 on the gameplay canvas";
  EXPECT_EQ(r.get("MainMenuCode.menuCanvas.shown", 0), false);
  EXPECT_EQ(r.get("ButtonCode.index"), 1);
  EXPECT_EQ(r.get("ButtonCode.Levels[1].shown"), true);
  EXPECT_EQ(r.get("MainMenuCode.menuCanvas.shown", 1), true) << "back on the menu canvas";
  EXPECT_EQ(r.get("MainMenuCode.gamePlayCanvas.shown", 2), false);
  EXPECT_EQ(r.get("MainMenuCode.ManinmanuPanal.shown"), true);
  EXPECT_EQ(r.get("MainMenuCode.isShowMenu"), false) << "used by the activation";
  // One event per load, matching the three loads counted above.
  EXPECT_EQ(r.eventCount("Version 14"), 3);
}

// The panel is opened by a direct call, so no level has to be played. There is no frames line
// between the two presses, so the second falls while the first capture is still pending, and the
// two frames after them let it finish.
TEST_F(VariantScenario, TheCompletionPanelSharesAPictureOfTheScreenOncePerCapture) {
  DriverResult r = play(R"(
call MainMenuCode.Gameplay
run 1
call ButtonCode.ShowLevelCompleted
press /GameCanvas/CompletePanel/ShareShot
press /GameCanvas/CompletePanel/ShareShot
frames 2
)");
  expectClean(r);
  auto intents = r.with("intent");
  ASSERT_EQ(intents.size(), 1u) << "a second press during the capture sends nothing more";
  const nlohmann::json& intent = intents[0]["intent"];
  EXPECT_EQ(intent["type"], "image/jpeg");
  EXPECT_EQ(intent["extras"]["android.intent.extra.TEXT"], "I delivered a gift in Santa Cart!");
  std::string stream = intent["extras"]["android.intent.extra.STREAM"];
  // Only the two ends of the address are checked; the path between them is printed if the check
  // fails.
  EXPECT_TRUE(stream.starts_with("file://") && stream.ends_with(".png")) << stream;
}

}  // namespace
}  // namespace sc::test

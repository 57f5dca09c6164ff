// The level screen and the menu in a real window, checked by their pixels:
// the small map, what the top of the screen leaves free, and the looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/windowed/WindowedGame.hpp"
#include "support/RgbImage.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using Shot = RgbImage;

// The map's road colour: light grey with a touch of blue.
bool mapRoad(const uint8_t* p) { return p[0] > 170 && p[1] > 170 && p[2] > 185 && p[2] >= p[0]; }

class LevelScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(SANTA_BINARY).parent_path() / "scenes" / "Scene_1.json"))
      GTEST_SKIP() << "no level scene built";
    if (!xvfb.ok()) GTEST_SKIP() << "Xvfb is not available";
    game = std::make_unique<WindowedGame>(xvfb.display(), data.path());
    ASSERT_TRUE(game->started());
  }
  // Delivery level `level` with the call answered and `seconds` driven straight on.
  void drive(int level, double seconds) {
    game->send("run 3\nstore Mode 1\nstore LevelIndex " + std::to_string(level) +
               "\nstore CartNo 0\nload Scene_1\nrun 7");
    game->send("key Return\nrun 1\ndrive 1 0 0\nrun " + std::to_string(seconds));
  }
  Shot shot(const std::string& name) {
    std::string file = data / name;
    game->ask("shot " + file, "shot");
    return readPng(file);
  }
  int quit() {
    game->send("quit 0");
    return game->finish();
  }

  XvfbDisplay xvfb;
  TempDir data;
  std::unique_ptr<WindowedGame> game;
};

TEST_F(LevelScreenTest, TheSmallMapShowsTheRoadsAroundTheCartAndTheMapKeyHidesItForGood) {
  drive(3, 2);
  json rect = game->ask("where /Canvas/GamePlayPanel/Map", "where")["rect"];
  ASSERT_TRUE(rect.is_array()) << "the map is not on the screen";
  double shown = shot("map.png").share(rect, mapRoad);
  EXPECT_GT(shown, 0.08) << "too few road pixels in the map";
  // The next checkpoint (gold) and the delivery point (red) are marked.
  EXPECT_GT(readPng(data / "map.png")
                .share(rect, [](const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 90; }),
            0.001);

  game->send("key N\nframes 2");
  EXPECT_LT(shot("nomap.png").share(rect, mapRoad), shown / 10) << "N leaves the map on the screen";
  EXPECT_EQ(game->ask("store ShowMap", "store")["value"], 0);
  // The setting outlives the level: the next load starts without the map, and N brings it back.
  game->send("load Scene_1\nrun 8\nkey Return\nrun 1");
  EXPECT_LT(shot("again.png").share(rect, mapRoad), shown / 10);
  game->send("key N\nframes 2");
  EXPECT_GT(shot("back.png").share(rect, mapRoad), shown / 2);
  EXPECT_EQ(game->ask("store ShowMap", "store")["value"], 1);
  EXPECT_EQ(quit(), 0);
}

// The map turns with the cart: driving west, the road ahead runs up the map; with "MapNorthUp" it
// runs to the left, north staying up.
TEST_F(LevelScreenTest, TheSmallMapTurnsWithTheCartUnlessTheSettingKeepsNorthUp) {
  drive(1, 2);  // Delivery 1 starts facing west, along its road
  json rect = game->ask("where /Canvas/GamePlayPanel/Map", "where")["rect"];
  ASSERT_TRUE(rect.is_array()) << "the map is not on the screen";
  const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  const double cx = x + w / 2, cy = y + h / 2, reach = std::min(w, h) * 0.4;
  const json ahead = {cx - 2, cy - reach, 4, reach - 20}, left = {cx - reach, cy - 2, reach - 20, 4};
  Shot turning = shot("turning.png");
  game->send("store MapNorthUp 1\nframes 2");
  Shot north = shot("north.png");
  std::printf("[ map ] road ahead/left: turning %.2f/%.2f, north up %.2f/%.2f\n",
              turning.share(ahead, mapRoad), turning.share(left, mapRoad), north.share(ahead, mapRoad),
              north.share(left, mapRoad));
  EXPECT_GT(turning.share(ahead, mapRoad), 0.45);
  EXPECT_LT(turning.share(left, mapRoad), 0.25);
  EXPECT_GT(north.share(left, mapRoad), 0.45);
  EXPECT_LT(north.share(ahead, mapRoad), 0.25);
  EXPECT_EQ(quit(), 0);
}

// Delivery 4 starts on the road that runs out of town to the south: its snowbanks show on the map (light
// blue, bluer than the roads), and a cart driven nose first into one of them is brought back by R.
TEST_F(LevelScreenTest, TheMapShowsTheTownsEdgeAndTheRKeyBringsAStuckCartBack) {
  drive(4, 0.5);
  json rect = game->ask("where /Canvas/GamePlayPanel/Map", "where")["rect"];
  ASSERT_TRUE(rect.is_array());
  auto edge = [](const uint8_t* p) { return p[2] > 200 && p[0] < 170 && p[1] > 150 && p[2] > p[0] + 60; };
  EXPECT_GT(shot("edge.png").share(rect, edge), 0.01) << "no town edge on the map";

  // Nose to the snowbank east of the road, full throttle: held.
  game->send("set (/Carts/Cart0).position [19, -0.273, -10]\nset (/Carts/Cart0).rotation [0, 90, 0]\nrun 3");
  EXPECT_EQ(game->get("(/Canvas/GamePlayPanel/Recover).shown"), true) << "no RECOVER button for a held cart";
  game->send(
      "drive 0 0 1\nkey R\nkey R\nrun 1.5");  // the driver lets go, the button stays for the cart that stands
  json at = game->get("(/Carts/Cart0).position");
  ASSERT_TRUE(at.is_array());
  EXPECT_NEAR(at[0].get<double>(), 15.54, 0.01) << "not back at the level's start";
  EXPECT_NEAR(at[2].get<double>(), -28.64, 0.01);
  EXPECT_EQ(game->get("(/Canvas/Fade).shown"), false);
  EXPECT_EQ(quit(), 0);
}

// Mean colour of window rect [x, y, w, h].
std::array<double, 3> mean(const Shot& s, int x, int y, int w, int h) { return s.mean(x, y, x + w, y + h); }

TEST_F(LevelScreenTest, TheMenuIsNotBlownOutAndItsLevelButtonsShowLockedAndCompletedLevels) {
  game->send("run 3\nstore Levels 3\nload MainMenu\nrun 2");
  Shot menu = shot("menu.png");
  json lowerThird = {0, 480, 1280, 240};
  double white = menu.share(lowerThird, [](const uint8_t* p) { return std::min({p[0], p[1], p[2]}) > 225; });
  auto m = mean(menu, 0, 480, 1280, 240);
  double luma = 0.3 * m[0] + 0.59 * m[1] + 0.11 * m[2];
  std::printf("[ menu ] lower third: mean luma %.0f, %.1f %% near-white\n", luma, 100 * white);
  EXPECT_LT(white, 0.05) << "the lower third is blown out";
  EXPECT_LT(luma, 170);

  game->send("press /Canvas/MenuPanel/PlayButton\nrun 0.5\npress /Canvas/CartSelectionPanel/Select\nrun 0.5");
  game->send("press /Canvas/ModeSelection/Delivery\nrun 0.5");
  Shot levels = shot("levels.png");
  const std::string list = "/Canvas/LevelSelectionPanel/Levels/Level";
  // Locked buttons are opaque: the same colour whatever stands behind them (the cart, the floor).
  std::vector<std::array<double, 3>> locked;
  for (int k : {5, 8, 13, 20}) {
    json r = game->ask("where " + list + std::to_string(k), "where")["rect"];
    ASSERT_TRUE(r.is_array()) << k;
    locked.push_back(mean(levels, static_cast<int>(r[0].get<double>()) + 10,
                          static_cast<int>(r[1].get<double>() + r[3].get<double>() * 0.7), 14, 12));
  }
  for (auto& c : locked)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(c[k], locked[0][k], 4) << "a locked button lets the scene show through";
  // Levels 1 to 3 were completed: their buttons carry the mark, level 4 (open) and 5 (locked) do not.
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(game->get("(" + list + std::to_string(k) + "/Done).shown"), k <= 3) << "level " << k;
  json mark = game->ask("where " + list + "2/Done", "where")["rect"];
  ASSERT_TRUE(mark.is_array());
  EXPECT_GT(levels.share(mark, [](const uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[2] < 110; }), 0.3);
  EXPECT_EQ(quit(), 0);
}

TEST_F(LevelScreenTest, TheTimerAndTheCameraControlsLeaveTheRoadAheadFreeAtEverySize) {
  drive(3, 1);
  if (game->get("(/Canvas/CameraPanel).shown") != true) game->send("call LevelManager.Camera\nframes 2");
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
    game->send("resize " + std::to_string(w) + " " + std::to_string(h) + "\nframes 3");
    // The middle of the upper part: the road ahead, the guidance arrow and the next checkpoint.
    const double x0 = w * 0.3, x1 = w * 0.7, y1 = h * 0.33;
    for (const char* path : {"/Canvas/TimeObj", "/Canvas/CameraPanel", "/Canvas/CameraView"}) {
      json r = game->ask(std::string("where ") + path, "where")["rect"];
      ASSERT_TRUE(r.is_array()) << path << " is not on the screen at " << w << "x" << h;
      double rx = r[0], ry = r[1], rw = r[2];
      bool overlaps = rx < x1 && rx + rw > x0 && ry < y1;
      EXPECT_FALSE(overlaps) << path << " covers the road ahead at " << w << "x" << h << ": " << r.dump();
      EXPECT_GE(rx, 0) << path;
      EXPECT_LE(rx + rw, w) << path;
    }
  }
  EXPECT_EQ(quit(), 0);
}

TEST_F(LevelScreenTest, TheLoadingScreenBetweenLevelsIsIllustrated) {
  game->send(
      "run 3\nstore Mode 1\nstore LevelIndex 2\nload Scene_1\nrun 1\ncall LevelManager.LoadingPanelStatus "
      "true\nframes 2");
  Shot s = shot("loading.png");
  // The snowy hills and houses of the lower half, not a dark fill; the gift above the text.
  auto low = mean(s, 0, 400, 1280, 320);
  EXPECT_GT(0.3 * low[0] + 0.59 * low[1] + 0.11 * low[2], 60);
  EXPECT_GT(s.share(json{560, 190, 160, 150}, [](const uint8_t* p) { return p[0] > 180 && p[1] < 90; }), 0.2)
      << "no gift";
  EXPECT_EQ(quit(), 0);
}

}  // namespace
}  // namespace sc::test

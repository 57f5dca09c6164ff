// The game in a real window (Xvfb, Mesa's software renderer), played through
// its script as a person would: by window points, keys and touches.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/windowed/WindowedGame.hpp"
#include "app/windowed/XWindowProbe.hpp"
#include "engine/render/UiLayout.hpp"
#include "support/RgbImage.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

using Png = RgbImage;

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

class WindowedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(SANTA_BINARY).parent_path() / "scenes" / "MainMenu.json"))
      GTEST_SKIP() << "no menu scene built";
    if (!xvfb.ok()) GTEST_SKIP() << "Xvfb is not available";
  }
  std::unique_ptr<WindowedGame> start(std::vector<std::string> args = {}) {
    auto g = std::make_unique<WindowedGame>(xvfb.display(), data.path(), std::move(args));
    EXPECT_TRUE(g->started());
    return g;
  }
  // Whether the menu's panel in field `panel` of MainMenuScript is shown.
  static nlohmann::json panelShown(WindowedGame& g, const std::string& panel) {
    return g.get("MainMenuScript." + panel + ".shown");
  }
  // Reaches the main menu the way a player does: the start-up chain.
  void toMenu(WindowedGame& g) {
    g.send("run 3");
    auto scene = g.ask("scene", "scene");
    ASSERT_EQ(scene["scene"], "MainMenu") << "the menu is not up 3 s after start";
  }
  void toLevel(WindowedGame& g) {
    toMenu(g);
    g.send("store Mode 1");
    g.send("store LevelIndex 1");
    g.send("store CartNo 0");
    g.send("load Scene_1");
    g.send("run 7");  // the child calls 6 s after the level starts
    ASSERT_EQ(g.get("LevelManager.callpanel.shown"), true);
  }

  XvfbDisplay xvfb;
  TempDir data;
};

TEST_F(WindowedGameTest, TheMenuShowsAndItsPlayButtonStandsOutFromTheBackground) {
  auto g = start();
  toMenu(*g);
  std::string shot = data / "menu.png";
  auto r = g->ask("shot " + shot, "shot");
  EXPECT_EQ(r["width"], 1280);
  EXPECT_EQ(r["height"], 720);
  auto play = g->buttonCalling("Play");
  ASSERT_FALSE(play.is_null()) << "no clickable button calls Play";
  g->send("quit 0");
  EXPECT_EQ(g->finish(), 0);

  Png png = readPng(shot);
  ASSERT_EQ(png.w, 1280);
  ASSERT_EQ(png.h, 720);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < png.rgb.size(); i += 3 * 97)
    colours.insert(static_cast<uint32_t>(png.rgb[i]) << 16 | png.rgb[i + 1] << 8 | png.rgb[i + 2]);
  EXPECT_GT(colours.size(), 50u) << "the screenshot is (nearly) uniform";
  int x = static_cast<int>(play[0].get<double>()), y = static_cast<int>(play[1].get<double>());
  int w = static_cast<int>(play[2].get<double>()), h = static_cast<int>(play[3].get<double>());
  auto inside = png.mean(x + w / 4, y + h / 4, x + 3 * w / 4, y + 3 * h / 4);
  auto above = png.mean(x, y - 24, x + w, y - 8);
  EXPECT_GT(distance(inside, above), 40) << "the play button looks like the background above it";
}

TEST_F(WindowedGameTest, ClickingPlayOpensTheGarageAlsoAfterTheWindowWasResized) {
  auto g = start();
  toMenu(*g);
  auto play = g->buttonCalling("Play");
  ASSERT_FALSE(play.is_null());
  auto resized = g->ask("resize 1600 900", "resize");
  ASSERT_EQ(resized["resize"], (nlohmann::json{1600, 900}));
  g->send("frames 2");
  auto bigger = g->buttonCalling("Play");
  ASSERT_FALSE(bigger.is_null());
  EXPECT_NEAR(bigger[2].get<double>(), play[2].get<double>() * 1.25, 1.0)
      << "the button scales with the window";
  EXPECT_EQ(g->get("MainMenuScript.CartSelectionPanel.shown"), false);
  auto click = g->clickMiddle(bigger);
  EXPECT_EQ(click["clicked"], true);
  g->send("run 0.5");
  EXPECT_EQ(g->get("MainMenuScript.CartSelectionPanel.shown"), true);
  EXPECT_EQ(g->get("MainMenuScript.MenuPanel.shown"), false);
  g->send("quit 0");
  EXPECT_EQ(g->finish(), 0);
}

// Esc leaves each of the menu's panels and dialogs the way its own back control does.
TEST_F(WindowedGameTest, EscapeGoesBackFromEveryMenuPanel) {
  auto g = start();
  toMenu(*g);
  const struct {
    const char* opens;  // the menu button's operation
    const char* panel;  // the panel it shows
  } cases[] = {{"Play", "CartSelectionPanel"},
               {"Spin", "SpinPanel"},
               {"RateUs", "RateUsPanel"},
               {"Exit", "ExitPanel"}};
  for (auto c : cases) {
    SCOPED_TRACE(c.opens);
    auto open = g->buttonCalling(c.opens);
    ASSERT_FALSE(open.is_null());
    EXPECT_EQ(g->clickMiddle(open)["clicked"], true);
    g->send("run 0.5");
    ASSERT_EQ(panelShown(*g, c.panel), true);
    g->send("key Escape");
    g->send("run 0.5");
    EXPECT_EQ(panelShown(*g, c.panel), false);
    EXPECT_EQ(panelShown(*g, "MenuPanel"), true);
  }
  g->send("quit 0");
  EXPECT_EQ(g->finish(), 0);
}

// `buttons` tells which buttons a finger reaches: under the settings panel the menu's buttons
// are still listed (they can be clicked by their operation) but out of reach.
TEST_F(WindowedGameTest, ButtonsUnderAPanelAreListedOutOfReach) {
  auto g = start();
  toMenu(*g);
  EXPECT_EQ(g->clickMiddle(g->buttonCalling("Open"))["clicked"], true);
  g->send("run 0.5");
  nlohmann::json close, play;
  auto buttons = g->ask("buttons", "buttons")["buttons"];
  for (auto& b : buttons)
    for (auto& c : b["calls"]) {
      if (c == "Close") close = b["reachable"];
      if (c == "Play") play = b["reachable"];
    }
  EXPECT_EQ(close, true);
  EXPECT_EQ(play, false) << "the play button lies under the settings panel";
  g->send("quit 0");
  EXPECT_EQ(g->finish(), 0);
}

TEST_F(WindowedGameTest, MenusWorkByKeyboardTabEnterAndEscOnTheMainMenuAsksToLeave) {
  auto g = start();
  toMenu(*g);
  // With no cart to drive an arrow shows the focus, on the screen's main control.
  g->send("key Down");
  EXPECT_EQ(g->ask("focus", "focus")["focus"], "/Canvas/MenuPanel/PlayButton");
  g->send("key Escape");
  g->send("run 0.3");
  EXPECT_EQ(panelShown(*g, "ExitPanel"), true) << "Esc on the main menu opens the exit question";
  g->send("key Tab");
  EXPECT_EQ(g->ask("focus", "focus")["focus"], "/Canvas/ExitPanel/No") << "the safe answer first";
  g->send("key Escape");
  g->send("run 0.3");
  EXPECT_EQ(panelShown(*g, "ExitPanel"), false);
  // Tab shows the focus, Tab again moves it, Shift+Tab and the arrows move it back; Enter presses it.
  g->send("key Tab");
  auto first = g->ask("focus", "focus")["focus"];
  ASSERT_TRUE(first.is_string()) << "Tab shows a focus";
  g->send("key Tab");
  auto second = g->ask("focus", "focus")["focus"];
  EXPECT_NE(first, second);
  for (int i = 0; i < 30 && g->ask("focus", "focus")["focus"] != "/Canvas/MenuPanel/PlayButton"; ++i)
    g->send("key Tab");
  ASSERT_EQ(g->ask("focus", "focus")["focus"], "/Canvas/MenuPanel/PlayButton");
  g->send("key Return");
  g->send("run 0.3");
  EXPECT_EQ(panelShown(*g, "CartSelectionPanel"), true) << "Enter pressed the focused button";
  g->send("key Tab");
  g->send("key Down");
  EXPECT_TRUE(g->ask("focus", "focus")["focus"].is_string()) << "the arrows move a shown focus";
  g->send("quit 0");
  EXPECT_EQ(g->finish(), 0);
}

// On a window of another shape the menu's corner controls stay in the window's corners (at
// their 1280x720 margins times the UI's scale) instead of inside a centred 16:9 box.
TEST_F(WindowedGameTest, CornerControlsFollowTheWindowsCornersAtAnyShape) {
  auto g = start();
  toMenu(*g);
  const struct { int w, h; } shapes[] = {{1280, 720}, {800, 600}, {1500, 600}, {720, 960}};
  for (auto shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h);
    g->ask("resize " + std::to_string(shape.w) + " " + std::to_string(shape.h), "resize");
    g->send("frames 2");
    bool tall = false;
    const double scale = UiLayout::scaleFor(shape.w, shape.h, 1, tall);
    auto exit = g->buttonCalling("Exit");
    auto sound = g->buttonCalling("SoundOnButton");
    ASSERT_FALSE(exit.is_null());
    ASSERT_FALSE(sound.is_null());
    // Exit: 5 px from the right, 14 px from the bottom; the sound switch 5 px from the left.
    EXPECT_NEAR(shape.w - (exit[0].get<double>() + exit[2].get<double>()), 5 * scale, 1.5);
    EXPECT_NEAR(shape.h - (exit[1].get<double>() + exit[3].get<double>()), 14 * scale, 1.5);
    EXPECT_NEAR(sound[0].get<double>(), 5 * scale, 1.5);
    EXPECT_NEAR(shape.h - (sound[1].get<double>() + sound[3].get<double>()), 14 * scale, 1.5);
  }
  g->send("quit 0");
  EXPECT_EQ(g->finish(), 0);
}

// F11 there and back, without a window manager and with one: the window covers the screen and
// then takes its own size again, and each time the menu is laid out for the size the X server
// gives the window (without a manager SDL's own full screen changed the size it reports only).
TEST_F(WindowedGameTest, FullScreenThereAndBackIsLaidOutForTheWindowsRealSizeWithAndWithoutAManager) {
  XWindowProbe x(xvfb.display());
  ASSERT_TRUE(x.ok());
  const auto screen = x.screen();
  for (bool managed : {false, true}) {
    SCOPED_TRACE(managed ? "with a window manager" : "without a window manager");
    std::unique_ptr<WindowManager> manager;
    if (managed) {
      manager = std::make_unique<WindowManager>(xvfb.display());
      if (!manager->running()) {
        ADD_FAILURE() << "openbox did not start: the case with a window manager is not tried";
        continue;
      }
    }
    ASSERT_EQ(x.managed(), managed);
    auto g = start({"--width", "1024", "--height", "640"});
    toMenu(*g);
    for (std::pair<int, int> want : {screen, std::pair{1024, 640}}) {
      g->send("key F11");
      g->send("run 1");
      g->ask("scene", "scene");  // the two lines above are done
      auto real = x.sizeOf("Santa Cart");
      ASSERT_TRUE(real) << "no game window on the display";
      EXPECT_EQ(*real, want) << "the window is not where F11 should have taken it";
      // The exit button in the bottom-right corner of the real window, and a frame of its size.
      auto exit = g->buttonCalling("Exit");
      ASSERT_FALSE(exit.is_null());
      bool tall = false;
      const double scale = UiLayout::scaleFor(real->first, real->second, 1, tall);
      EXPECT_NEAR(real->first - (exit[0].get<double>() + exit[2].get<double>()), 5 * scale, 1.5);
      EXPECT_NEAR(real->second - (exit[1].get<double>() + exit[3].get<double>()), 14 * scale, 1.5);
      auto shot = g->ask("shot " + (data / "f11.png"), "shot");
      EXPECT_EQ(shot["width"], real->first);
      EXPECT_EQ(shot["height"], real->second);
    }
    g->send("quit 0");
    EXPECT_EQ(g->finish(), 0);
  }
}

TEST_F(WindowedGameTest, TheLevelDrawsTheCartAndAnsweringTheCallRevealsTheRoute) {
  auto g = start();
  toLevel(*g);
  // The ringing call holds the cart: an arrow shows the focus on the answer, not steering.
  g->send("key Left");
  EXPECT_EQ(g->ask("focus", "focus")["focus"], "/Canvas/CallPanel/Answer");
  auto answer = g->buttonCalling("RecieveCall");
  ASSERT_FALSE(answer.is_null()) << "the call panel's answer button is not on the screen";
  EXPECT_EQ(g->clickMiddle(answer)["clicked"], true);
  g->send("run 1");
  EXPECT_EQ(g->get("LevelManager.callpanel.shown"), false);
  EXPECT_EQ(g->get("LevelManager.ArrowTrigger[1].shown"), true);
  auto render = g->ask("render", "render")["render"];
  EXPECT_EQ(render["camera"], true);
  EXPECT_GT(render["drawn"].get<int>(), 0);

  // The cart is on the screen: hiding it changes the frame where it stood.
  std::string with = data / "with.png", without = data / "without.png";
  g->ask("shot " + with, "shot");
  g->send("set LevelManager.Carts[0].active false");
  g->ask("shot " + without, "shot");
  g->send("quit 0");
  EXPECT_EQ(g->finish(), 0);
  Png a = readPng(with), b = readPng(without);
  ASSERT_EQ(a.rgb.size(), b.rgb.size());
  auto cartA = a.mean(480, 250, 800, 560), cartB = b.mean(480, 250, 800, 560);
  EXPECT_GT(distance(cartA, cartB), 3) << "the cart is not where the chase camera looks";
}

// The phone's GL: with --gles the same shaders draw the menu and a level frame on an OpenGL ES
// 3.0 context, and the pictures are those of desktop GL.
TEST_F(WindowedGameTest, OnOpenGlEsTheMenuAndALevelFrameLookAsOnDesktopGl) {
  struct MergeStill {  // as on a phone's GL, which shades on its GPU
    MergeStill() { setenv("SANTA_MERGE_STILL", "1", 1); }
    ~MergeStill() { unsetenv("SANTA_MERGE_STILL"); }
  } merge;
  std::vector<Png> menus, levels;
  for (bool gles : {false, true}) {
    SCOPED_TRACE(gles ? "ES" : "core");
    std::vector<std::string> args = {"--width", "640", "--height", "360"};
    if (gles) args.push_back("--gles");
    auto g = start(args);
    toMenu(*g);
    std::string menu = data / (gles ? "menu-es.png" : "menu-core.png");
    g->ask("shot " + menu, "shot");
    g->send("store Mode 1");
    g->send("store LevelIndex 1");
    g->send("store CartNo 0");
    g->send("load Scene_1");
    g->send("run 2");
    auto render = g->ask("render", "render")["render"];
    EXPECT_EQ(render["gles"], gles);
    EXPECT_GT(render["merged"].get<int>(), 0) << "the still town is merged";
    std::string level = data / (gles ? "level-es.png" : "level-core.png");
    g->ask("shot " + level, "shot");
    g->send("quit 0");
    EXPECT_EQ(g->finish(), 0);
    menus.push_back(readPng(menu));
    levels.push_back(readPng(level));
    ASSERT_EQ(menus.back().w, 640);
  }
  for (const auto* pair : {&menus, &levels}) {
    const Png &core = (*pair)[0], &es = (*pair)[1];
    ASSERT_EQ(core.rgb.size(), es.rgb.size());
    std::set<uint32_t> colours;
    double diff = 0;
    for (size_t i = 0; i < es.rgb.size(); i += 3) {
      if (i % (3 * 61) == 0)
        colours.insert(static_cast<uint32_t>(es.rgb[i]) << 16 | es.rgb[i + 1] << 8 | es.rgb[i + 2]);
      for (size_t k = 0; k < 3; ++k)
        diff += std::abs(static_cast<int>(es.rgb[i + k]) - static_cast<int>(core.rgb[i + k]));
    }
    EXPECT_GT(colours.size(), 50u) << "the ES picture is (nearly) uniform";
    // The scenes animate (the snow, the clock): only what the GL draws differently would go far.
    EXPECT_LT(diff / static_cast<double>(es.rgb.size()), 12.0) << "mean difference per channel";
  }
}

TEST_F(WindowedGameTest, KeysPauseResumeAndAnswer) {
  auto g = start();
  toLevel(*g);
  g->send("key Return");
  g->send("frames 2");
  EXPECT_EQ(g->get("LevelManager.callpanel.shown"), false) << "Enter answers the call";
  g->send("key Escape");
  g->send("frames 2");
  EXPECT_EQ(g->get("LevelManager.PausePannel.shown"), true);
  g->send("key Escape");
  g->send("frames 2");
  EXPECT_EQ(g->get("LevelManager.PausePannel.shown"), false) << "Esc again resumes";
  // Driving keys reach the cart while held.
  g->send("key Up down");
  g->send("run 1");
  EXPECT_GT(g->get("Vehicle@(/Carts/Cart0).throttle").get<double>(), 0.5);
  g->send("key Up up");
  g->send("frames 2");
  EXPECT_EQ(g->get("Vehicle@(/Carts/Cart0).throttle").get<double>(), 0);
  g->send("quit 0");
  EXPECT_EQ(g->finish(), 0);
}

TEST_F(WindowedGameTest, TwoFingersHoldTwoButtonsAtOnce) {
  auto g = start();
  toLevel(*g);
  g->clickMiddle(g->buttonCalling("RecieveCall"));
  g->send("run 0.5");
  auto buttons = g->ask("buttons", "buttons")["buttons"];
  nlohmann::json race, left;
  for (auto& b : buttons) {
    std::string path = b["path"];
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, "/Race") == 0) race = b["rect"];
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, "/Left") == 0) left = b["rect"];
  }
  ASSERT_FALSE(race.is_null());
  ASSERT_FALSE(left.is_null());
  auto mid = [](const nlohmann::json& r) {
    return std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
           std::to_string(r[1].get<double>() + r[3].get<double>() / 2);
  };
  g->ask("finger down 1 " + mid(race), "finger");
  auto both = g->ask("finger down 2 " + mid(left), "finger");
  EXPECT_EQ(both["held"], 2);
  g->send("run 0.5");
  EXPECT_GT(g->get("Vehicle@(/Carts/Cart0).throttle").get<double>(), 0.5);
  EXPECT_LT(g->get("Vehicle@(/Carts/Cart0).steer").get<double>(), -0.5);
  g->ask("finger up 1 " + mid(race), "finger");
  g->send("frames 2");
  EXPECT_EQ(g->get("Vehicle@(/Carts/Cart0).throttle").get<double>(), 0);
  EXPECT_LT(g->get("Vehicle@(/Carts/Cart0).steer").get<double>(), -0.5) << "the other finger still steers";
  g->send("quit 0");
  EXPECT_EQ(g->finish(), 0);
}

TEST_F(WindowedGameTest, F12SavesAScreenshotIntoTheDataFolderAndSaysWhere) {
  auto g = start();
  toMenu(*g);
  g->send("key F12");
  g->send("quit 0");
  EXPECT_EQ(g->finish(), 0);
  std::string png;
  for (auto& e : fs::directory_iterator(data.path()))
    if (e.path().extension() == ".png") png = e.path().string();
  ASSERT_FALSE(png.empty()) << "no screenshot in the data folder";
  EXPECT_EQ(readPng(png).w, 1280);
  std::ifstream log(data / "santa-cart.log");
  std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("screenshot saved to " + png), std::string::npos);
}

TEST_F(WindowedGameTest, DamagedSettingsAreToldInABandAtTheTopThatLeavesTheRestOfTheScreen) {
  // A value that is not an integer: the entry is reset at start and the player is told.
  {
    auto g = start();
    g->send("store TotalSP 7");
    g->send("quit 0");
    ASSERT_EQ(g->finish(), 0);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data / "settings.db").c_str(), &db), SQLITE_OK);
  const int rc =
      sqlite3_exec(db, "UPDATE settings SET value = 2.5 WHERE key = 'TotalSP'", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK);
  auto shoot = [&](const std::string& name, nlohmann::json& notice, double wait) {
    auto g = start();
    notice = g->ask("run 0.1", "notice", wait);
    std::string shot = data / name;
    g->ask("shot " + shot, "shot");
    g->send("quit 0");
    EXPECT_EQ(g->finish(), 0);
    return readPng(shot);
  };
  nlohmann::json told, quiet;
  Png with = shoot("told.png", told, 20);
  ASSERT_TRUE(told.contains("notice")) << "no notice line in the window";
  EXPECT_EQ(told["notice"], "1 saved settings were damaged and were reset; a copy is kept in " + data.path());
  Png without = shoot("quiet.png", quiet, 2);  // repaired: the second start has nothing to tell
  EXPECT_FALSE(quiet.contains("notice"));
  // The band at the top centre is drawn; the lower half of the screen is untouched by it.
  EXPECT_GT(distance(with.mean(400, 45, 880, 75), without.mean(400, 45, 880, 75)), 20);
  EXPECT_LT(distance(with.mean(0, 360, 1280, 720), without.mean(0, 360, 1280, 720)), 2);
}

TEST_F(WindowedGameTest, TheGameGoesOnWhenTheScriptEndsWithoutQuit) {
  auto g = start();
  g->send("run 1");
  g->ask("scene", "scene");
  g->finish(0.5);  // the script ends; the window stays for the player
  EXPECT_EQ(g->finish(1.5), -1) << "the game stopped with its script";
  g->terminate();  // as when the person closes the window
  EXPECT_EQ(g->finish(), 0);
}

// A start of the windowed game that is expected to stop: the environment changes in `env`
// (arguments to env(1)), killed after 60 s should it run on (a sanitizer build on a few loaded
// cores is slow to start); its exit status and what it printed
// on standard error.
struct FailedStart {
  bool exited = false;
  int status = -1;
  std::string err;
};
FailedStart startWith(const std::string& env, const TempDir& data) {
  std::string errFile = data / "err.txt";
  std::string cmd = "timeout -s KILL 60 env " + env + " '" + std::string(SANTA_BINARY) + "' --data '" +
                    data.path() + "' >/dev/null 2>'" + errFile + "'";
  int status = std::system(cmd.c_str());
  FailedStart r;
  r.exited = WIFEXITED(status);
  if (r.exited) r.status = WEXITSTATUS(status);
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

// With no display SDL would settle for its invisible offscreen driver; the game must not run
// unseen then. Both SDL's own choice and an X11-only request end the same way.
TEST(WindowedStart, WithoutADisplayTheGameSaysHowToRunHeadless) {
  for (std::string driver : {"", "SDL_VIDEODRIVER=x11"}) {
    SCOPED_TRACE(driver.empty() ? "SDL's own choice of driver" : driver);
    TempDir data;
    FailedStart r = startWith("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + driver, data);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  }
}

// A missing font would leave every label blank: the game names the folders it looked in and
// the package to install, before any window opens.
TEST(WindowedStart, WithoutItsFontTheGameSaysWhatToInstall) {
  TempDir data;
  FailedStart r = startWith("SANTA_FONT_DIR='" + (data / "no-fonts-here") + "'", data);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no-fonts-here"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("fonts-dejavu-core"), std::string::npos) << r.err;
}

// The menu's coin video plays over everything: a click elsewhere does nothing,
// its skip control ends it unpaid, and a video played to the end pays 100.
TEST(WindowedVideo, SkipControlEndsTheVideoUnpaidAndAFullVideoPays) {
  if (!fs::exists(fs::path(SANTA_BINARY).parent_path() / "scenes" / "MainMenu.json"))
    GTEST_SKIP() << "no menu scene built";
  XvfbDisplay xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "Xvfb is not available";
  TempDir data;
  WindowedGame g(xvfb.display(), data.path(), {});
  ASSERT_TRUE(g.started());
  g.send("run 3");  // the ads are ready 1 s after the menu initialised them
  auto coins = g.buttonCalling("Reward100");
  ASSERT_FALSE(coins.is_null());
  g.clickMiddle(coins);
  g.send("run 1");
  auto play = g.buttonCalling("Play");
  ASSERT_FALSE(play.is_null());
  g.clickMiddle(play);  // under the video: the menu does not react
  g.send("run 0.5");
  EXPECT_EQ(g.get("MainMenuScript.CartSelectionPanel.shown"), false);
  EXPECT_EQ(g.ask("store TotalSP", "store")["value"], 0);
  g.send("click 640 510");  // the skip control, below the progress bar
  g.send("run 0.5");
  EXPECT_EQ(g.ask("store TotalSP", "store")["value"], 0);
  g.clickMiddle(g.buttonCalling("Reward100"));
  g.send("run 5.5");
  EXPECT_EQ(g.ask("store TotalSP", "store")["value"], 100);
  g.send("quit 0");
  EXPECT_EQ(g.finish(), 0);
}

}  // namespace
}  // namespace sc::test

// The game in a real window on a virtual X display: the menu, the garage
// with cart 3, a level at the call and the same level at its completion
// (played by the autopilot), each saved with `shot` into the build folder's
// screenshots/ and checked to show a picture rather than one flat colour.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "app/autopilot/DriverSession.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string file = dirs.substr(start, end - start) + "/" + program;
    if (::access(file.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

struct Picture {
  int width = 0, height = 0;
  double dominantShare = 1;  // share of the pixels having the most common colour
  int lumaRange = 0;         // brightest minus darkest luminance, 0..255
  int colours = 0;           // distinct colours (counted up to 4096)
};

// Decodes a PNG and measures how far it is from a single flat colour.
Picture measure(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (!data) return p;
  std::map<uint32_t, long> counts;
  int lo = 255, hi = 0;
  long n = static_cast<long>(p.width) * p.height;
  for (long i = 0; i < n; ++i) {
    const unsigned char* px = data + 3 * i;
    uint32_t key = static_cast<uint32_t>(px[0]) << 16 | static_cast<uint32_t>(px[1]) << 8 | px[2];
    if (counts.size() < 4096 || counts.count(key)) ++counts[key];
    int luma = (299 * px[0] + 587 * px[1] + 114 * px[2]) / 1000;
    lo = std::min(lo, luma);
    hi = std::max(hi, luma);
  }
  stbi_image_free(data);
  long most = 0;
  for (auto& [key, count] : counts) most = std::max(most, count);
  p.dominantShare = n ? static_cast<double>(most) / static_cast<double>(n) : 1;
  p.lumaRange = hi - lo;
  p.colours = static_cast<int>(counts.size());
  return p;
}

bool shown(DriverSession& game, const std::string& object) { return game.get(object + ".shown") == true; }

TEST(Screenshots, MenuGarageCallAndCompletionAreDrawnInAWindow) {
  if (!onPath("xvfb-run"))
    GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): no virtual display";
  const std::string folder = std::string(SANTA_BUILD_DIR) + "/screenshots";
  std::filesystem::create_directories(folder);
  const std::vector<std::string> shots = {"menu", "garage-cart3", "level-call", "level-complete"};
  for (auto& s : shots) std::filesystem::remove(folder + "/" + s + ".png");

  TempDir dir;
  // Two tries: parallel xvfb-run -a can pick the same display number and lose the race.
  std::unique_ptr<DriverSession> session;
  std::string failure;
  for (int attempt = 0; attempt < 2 && !session; ++attempt) {
    auto s = std::make_unique<DriverSession>(
        dir.path(), std::vector<std::string>{"--width", "1280", "--height", "720", "--no-vsync"},
        DriverSession::Mode::Windowed);
    s->send("run 3");  // the start-up chain, then the menu camera's glide
    if (s->alive() && s->get("MainMenuScript.MenuPanel.shown") == true) {
      session = std::move(s);
    } else {
      s->finish();
      failure = s->stderrText();
    }
  }
  ASSERT_TRUE(session) << "the game did not reach the menu in a window: " << failure;
  DriverSession& game = *session;
  auto shot = [&](const std::string& name) {
    for (auto& l : game.send("shot " + folder + "/" + name + ".png"))
      if (l.contains("shot")) return true;
    return false;
  };
  ASSERT_TRUE(shot("menu")) << "no `shot` answer; errors: " << json(game.errors()).dump();

  game.send("press /Canvas/MenuPanel/PlayButton\npress /Canvas/CartSelectionPanel/Carts/Cart3\nrun 2.5");
  ASSERT_TRUE(shown(game, "MainMenuScript.CartSelectionPanel"));
  ASSERT_EQ(game.get("MainMenuScript.Cartindex"), 3);
  ASSERT_TRUE(shot("garage-cart3"));

  game.send(
      "press /Canvas/CartSelectionPanel/Select\npress /Canvas/ModeSelection/Delivery\n"
      "press /Canvas/LevelSelectionPanel/Levels/Level1\nrun 3");
  ASSERT_EQ(game.get("LevelManager.getLevel"), 1);
  for (int i = 0; i < 20 && !shown(game, "LevelManager.callpanel"); ++i) game.send("run 0.5");
  ASSERT_TRUE(shown(game, "LevelManager.callpanel")) << "the call did not come";
  game.send("run 0.5");  // the ringing phone's pictures
  ASSERT_TRUE(shot("level-call"));

  game.send("autopilot on");
  for (int i = 0; i < 120 && !shown(game, "LevelManager.Complete_Panel"); ++i) game.send("run 2");
  ASSERT_TRUE(shown(game, "LevelManager.Complete_Panel")) << "the autopilot did not complete the level";
  ASSERT_TRUE(shot("level-complete"));
  EXPECT_EQ(game.finish(), 0) << game.stderrText();
  for (auto& e : game.errors()) ADD_FAILURE() << e.dump();

  for (auto& s : shots) {
    SCOPED_TRACE(s);
    Picture p = measure(folder + "/" + s + ".png");
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    EXPECT_LT(p.dominantShare, 0.9) << "nearly one flat colour";
    EXPECT_GE(p.lumaRange, 64) << "no contrast";
    EXPECT_GE(p.colours, 64) << "too few colours for a drawn scene";
  }
}

}  // namespace
}  // namespace sc::test

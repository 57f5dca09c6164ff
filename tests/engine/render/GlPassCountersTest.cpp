// The GL's per-pass counts (SANTA_PASS_STATS), which the benchmarks read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/render/GlRenderFixture.hpp"
#include "support/TempDir.hpp"

namespace sc {
namespace {

// One "passes" line: pass name -> (fragment-shader invocations, samples passed).
std::map<std::string, std::pair<long, long>> passesOf(const std::string& line) {
  std::istringstream in(line);
  std::string word, scene;
  int w = 0, h = 0;
  in >> word >> scene >> w >> h;
  std::map<std::string, std::pair<long, long>> out;
  while (in >> word) {
    size_t a = word.find(':'), b = word.rfind(':');
    out[word.substr(0, a)] = {std::stol(word.substr(a + 1, b - a - 1)), std::stol(word.substr(b + 1))};
  }
  return out;
}

// A red wall over the lower half of the view (the camera looks along +z), sky above it.
const char* kWall = R"({"assets": {"materials": {"Red": {"color": [1, 0, 0], "emissive": true}}},
  "objects": [
  {"name": "Camera", "components": [{"type": "ViewCamera", "fieldOfView": 60}]},
  {"name": "Wall", "position": [0, -5, 10], "components": [{"type": "MeshView", "shape": "box", "size": [40, 10, 1], "material": "Red"}]}
]})";

TEST_F(GlRenderTest, EachFrameWritesThePassesItDrewTwoFramesLater) {
  test::TempDir dir;
  const std::string file = dir / "passes.log";
  ::setenv("SANTA_PASS_STATS", file.c_str(), 1);
  open();
  ::unsetenv("SANTA_PASS_STATS");
  load(kWall);
  for (int f = 0; f < 6; ++f) draw();
  renderer.reset();  // closes the file
  auto lines = test::readLines(file);
  ASSERT_EQ(lines.size(), 4u) << "frames 1 to 4 of 6";
  for (const auto& line : lines) {
    EXPECT_EQ(line.rfind("passes Gl 320 240 ", 0), 0u) << line;
    auto p = passesOf(line);
    // The wall covers half of the 320 x 240 view: its colour is shaded there, once.
    EXPECT_NEAR(p["opaque"].second, 320 * 120, 320 * 4) << line;
    EXPECT_GE(p["opaque"].first, p["opaque"].second) << line;
    EXPECT_EQ(p.count("ui"), 1u) << line;
  }
}

// The sky is shaded where no box covers it and above the horizon only: with a wall over the
// left half of the picture and the camera looking level, about the upper right quarter.
TEST_F(GlRenderTest, TheSkyIsShadedOnlyWhereNothingCoversIt) {
  test::TempDir dir;
  const std::string file = dir / "passes.log";
  ::setenv("SANTA_PASS_STATS", file.c_str(), 1);
  open();
  ::unsetenv("SANTA_PASS_STATS");
  load(R"({"assets": {"materials": {"Red": {"color": [1, 0, 0], "emissive": true}}},
    "objects": [{"name": "Camera", "components": [{"type": "ViewCamera", "fieldOfView": 60}]},
    {"name": "Wall", "position": [-20, 0, 10], "components": [{"type": "MeshView", "shape": "box", "size": [40, 40, 1], "material": "Red"}]}]})");
  for (int f = 0; f < 4; ++f) draw();
  renderer.reset();
  auto lines = test::readLines(file);
  ASSERT_FALSE(lines.empty());
  auto p = passesOf(lines.back());
  const long quarter = 160 * 120;
  EXPECT_GE(p["sky"].first, quarter) << lines.back();
  EXPECT_LE(p["sky"].first, quarter + 2 * (160 + 120) * 16) << "a row of cells of 16 pixels along its edges";
}

}  // namespace
}  // namespace sc

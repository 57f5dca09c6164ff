// The desktop file's launch lines start what they say: the game, and its
// second action the single-scene variant.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

// The options of every Exec line in `text`, in order (without the program name).
std::vector<std::vector<std::string>> execOptions(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Exec=", 0) != 0) continue;
    std::istringstream words(line.substr(5));
    std::vector<std::string> args;
    std::string w;
    words >> w;  // santa-cart
    while (words >> w) args.push_back(w);
    out.push_back(args);
  }
  return out;
}

TEST(DesktopEntry, ItsActionsStartTheGameAndTheVariant) {
  std::ifstream f(std::string(SANTA_BUILD_DIR) + "/santa-cart.desktop");
  ASSERT_TRUE(f) << "no desktop file in the build tree";
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string text = ss.str();
  EXPECT_NE(text.find("Actions=Variant;"), std::string::npos);
  EXPECT_NE(text.find("[Desktop Action Variant]"), std::string::npos);
  const auto execs = execOptions(text);
  ASSERT_EQ(execs.size(), 2u);
  // The game opens on its start-up scene, the action on the variant.
  const std::vector<std::string> firstScene = {"Start", "Variant"};
  for (size_t i = 0; i < execs.size(); ++i) {
    TempDir dir;
    DriverResult r = runDriver("frames 3\nscene\n", DriverOptions{dir.path(), execs[i]});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    ASSERT_FALSE(r.with("scene").empty());
    EXPECT_EQ(r.with("scene")[0]["scene"], firstScene[i]) << "Exec line " << i;
  }
}

}  // namespace
}  // namespace sc::test

// The campaign and the single-scene variant on one data folder: each keeps
// its progress in a store of its own, under the same keys, so neither game's
// runs change what the other stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

// The values printed by `store KEY` lines, by key.
std::map<std::string, int> storedValues(const DriverResult& r) {
  std::map<std::string, int> out;
  for (const auto& l : r.with("store")) out[l["store"].get<std::string>()] = l["value"].get<int>();
  return out;
}

TEST(GameStores, EachGamesProgressSurvivesTheOthersRuns) {
  TempDir data;
  const DriverOptions campaign{data.path(), {"--scene", "none"}}, variant{data.path(), {"--variant"}};
  const std::string read = "store Levels\nstore Levels2\nstore TotalSP\nstore LevelIndex\nstore CartSelect\n";

  // A campaign with every level done, then the variant, whose menu opens all of its own levels.
  DriverResult r =
      runDriver("store Levels 20\nstore Levels2 3\nstore TotalSP 500\nstore LevelIndex 7\n", campaign);
  ASSERT_EQ(r.status, 0) << r.stderrText;
  r = runDriver("frames 2\nstore TotalSP 1234\nstore LevelIndex 4\nstore CartSelect 3\n" + read, variant);
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(storedValues(r),
            (std::map<std::string, int>{
                {"Levels", 19}, {"Levels2", 0}, {"TotalSP", 1234}, {"LevelIndex", 4}, {"CartSelect", 3}}))
      << "the variant starts from nothing of the campaign's";

  r = runDriver(read, campaign);
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(storedValues(r),
            (std::map<std::string, int>{
                {"Levels", 20}, {"Levels2", 3}, {"TotalSP", 500}, {"LevelIndex", 7}, {"CartSelect", 0}}))
      << "the campaign's progress is as it left it";

  // The campaign played again changes nothing of the variant's.
  r = runDriver("store TotalSP 40\nstore LevelIndex 1\n", campaign);
  ASSERT_EQ(r.status, 0) << r.stderrText;
  r = runDriver("frames 2\n" + read, variant);
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(storedValues(r)["TotalSP"], 1234);
  EXPECT_EQ(storedValues(r)["LevelIndex"], 4);
  EXPECT_EQ(storedValues(r)["CartSelect"], 3);
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "settings.db"));
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "variant.db"));
}

}  // namespace
}  // namespace sc::test

// Sharing from a desktop, through the real binary: the completion panel's
// picture share tells the player where the picture went.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

std::vector<std::string> notices(const DriverResult& r) {
  std::vector<std::string> out;
  for (const json& l : r.with("notice")) out.push_back(l["notice"]);
  return out;
}

TEST(ShareNoticeTest, ThePictureShareSaysWhereThePictureWasSaved) {
  TempDir data;
  DriverResult r = runDriver(
      "store Mode 1\nstore LevelIndex 2\nload Scene_1\nrun 1\ncall LevelManager.ShowLevelCompleted\n"
      "press /Canvas/CompletePanel/ShareShot\nframes 3\nquit\n",
      {data.path(), {"--scene", "none"}});
  ASSERT_TRUE(r.errors().empty()) << r.errors()[0].dump();
  auto intents = r.with("intent");
  ASSERT_EQ(intents.size(), 1u);
  std::string path = intents[0]["intent"]["extras"]["android.intent.extra.STREAM"];
  path.erase(0, std::string("file://").size());
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  auto told = notices(r);
  ASSERT_EQ(told.size(), 1u) << r.stderrText;
  EXPECT_EQ(told[0], "Picture saved: " + path);
}

}  // namespace
}  // namespace sc::test

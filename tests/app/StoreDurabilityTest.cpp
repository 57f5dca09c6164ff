// The game process killed between frames keeps every write of the frames it
// finished and none of the frame it was in.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

// Starts the driver reading commands from a pipe; returns its pid.
pid_t startDriver(const std::string& assets, const std::string& data, int& toChild, int& fromChild) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    execl(SANTA_BINARY, SANTA_BINARY, "--headless", "--assets", assets.c_str(), "--data", data.c_str(),
          "--scene", "Empty", "--script", "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  toChild = in[1];
  fromChild = out[0];
  return pid;
}

// Sends a line and waits for the marker line printed by `scene`.
void sendAndWait(int to, int from, const std::string& lines) {
  std::string all = lines + "scene\n";
  ASSERT_EQ(write(to, all.data(), all.size()), static_cast<ssize_t>(all.size()));
  std::string got;
  char c;
  while (got.find("{\"scene\"") == std::string::npos && read(from, &c, 1) == 1) got += c;
  while (got.back() != '\n' && read(from, &c, 1) == 1) got += c;
}

TEST(StoreDurabilityTest, KillAfterAFrameKeepsItsWritesAndKillInsideAFrameLosesThem) {
  TempDir assets, data;
  std::filesystem::create_directories(assets.path() + "/scenes");
  std::filesystem::create_directories(assets.path() + "/data");
  std::ofstream(assets / "scenes/Empty.json") << R"({"objects": [{"name": "Nothing"}]})";
  std::ofstream(assets / "data/config.json") << "{}";

  int to = -1, from = -1;
  pid_t pid = startDriver(assets.path(), data.path(), to, from);
  ASSERT_GT(pid, 0);
  // Writes of one finished frame, then writes of a frame that never ends.
  sendAndWait(to, from, "store TotalSP 780\nstore Levels 1\nstore LevelReward 550\nframes 1\n");
  sendAndWait(to, from, "store TotalSP 1560\nstore Levels 2\n");
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(to);
  close(from);
  ASSERT_TRUE(WIFSIGNALED(status));

  DriverOptions o;
  o.dataDir = data.path();
  o.args = {"--assets", assets.path(), "--scene", "Empty"};
  auto r = runDriver("store TotalSP\nstore Levels\nstore LevelReward", o);
  auto stores = r.with("store");
  ASSERT_EQ(stores.size(), 3u);
  EXPECT_EQ(stores[0]["value"], 780);
  EXPECT_EQ(stores[1]["value"], 1);
  EXPECT_EQ(stores[2]["value"], 550);
}

}  // namespace
}  // namespace sc::test

#pragma once
// Replays every recorded input of one fuzz target (tests/engine/fuzz/cases/FOLDER)
// through the target's own function: each must return normally.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace sc::test {

/// Runs `run` on each file in the cases folder `folder`; fails when one throws or none is there.
inline void replayFuzzCases(const char* folder, void (*run)(std::string_view)) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(SANTA_SOURCE_DIR) / "tests/engine/fuzz/cases" / folder;
  int replayed = 0;
  for (auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    SCOPED_TRACE(entry.path().string());
    EXPECT_NO_THROW(run(bytes.str()));
    ++replayed;
  }
  EXPECT_GT(replayed, 0) << "no cases in " << dir;
}

}  // namespace sc::test

#pragma once
// The variant's scene played through the headless driver in a fresh data
// folder per run; stored values can be set before the scene loads.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {

class VariantRun : public ::testing::Test {
 protected:
  /// Runs `script` after `before` (lines run before the scene loads) and a load of "Variant".
  DriverResult play(const std::string& script, const std::string& before = "") {
    std::string data = dir / ("run" + std::to_string(++runs));
    std::filesystem::create_directories(data);
    return runDriver(before + "\nload Variant\nframes 2\n" + script,
                     DriverOptions{data, {"--scene", "none"}});
  }
  /// Every line printed without errors and the run ended well.
  static void expectClean(const DriverResult& r) {
    EXPECT_EQ(r.status, 0) << r.stderrText;
    for (auto& e : r.errors()) ADD_FAILURE() << e.dump();
  }
  TempDir dir;
  int runs = 0;
};

/// The store values printed by `store KEY`, in order.
inline std::vector<int> storedValues(const DriverResult& r) {
  std::vector<int> out;
  for (auto& l : r.with("store")) out.push_back(l["value"].get<int>());
  return out;
}

}  // namespace sc::test

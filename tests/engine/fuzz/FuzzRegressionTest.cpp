// Inputs that made a reader fail (found by the fuzzers, or known), replayed
// through the fuzzers' own target functions: each must now be handled, in
// every build, with or without clang. Add a found input as a file under
// cases/TARGET/ once its fault is fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzTargets.hpp"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

struct Target {
  const char* folder;
  void (*run)(std::string_view);
};

class FuzzCases : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCases, EveryRecordedInputIsHandled) {
  fs::path dir = fs::path(SANTA_SOURCE_DIR) / "tests/engine/fuzz/cases" / GetParam().folder;
  int replayed = 0;
  for (auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    SCOPED_TRACE(entry.path().string());
    EXPECT_NO_THROW(GetParam().run(bytes.str()));
    ++replayed;
  }
  EXPECT_GT(replayed, 0) << "no cases in " << dir;
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCases,
                         ::testing::Values(Target{"sceneFile", &fuzz::sceneFileInput},
                                           Target{"driver", &fuzz::driverInput},
                                           Target{"config", &fuzz::configInput},
                                           Target{"store", &fuzz::storeInput}),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace sc::test

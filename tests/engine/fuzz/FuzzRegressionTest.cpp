// Inputs that made a reader fail (found by the fuzzers, or known), replayed
// through the fuzzers' own target functions: each must now be handled, in
// every build, with or without clang. Add a found input as a file under
// cases/TARGET/ once its fault is fixed. The scene file's and the driver's
// cases replay in the app's tests (tests/app/fuzz), as their targets play the game.
#include <gtest/gtest.h>

#include "FuzzTargets.hpp"
#include "support/FuzzCases.hpp"

namespace sc::test {
namespace {

struct Target {
  const char* folder;
  void (*run)(std::string_view);
};

class FuzzCases : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCases, EveryRecordedInputIsHandled) { replayFuzzCases(GetParam().folder, GetParam().run); }

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCases,
                         ::testing::Values(Target{"config", &fuzz::configInput},
                                           Target{"store", &fuzz::storeInput}),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace sc::test

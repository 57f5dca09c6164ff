// The driver fuzzer's recorded inputs (tests/engine/fuzz/cases/driver),
// replayed through its target, which runs them on a whole host.
#include <gtest/gtest.h>

#include "FuzzTargets.hpp"
#include "support/FuzzCases.hpp"

namespace sc::test {
namespace {

TEST(FuzzCases, EveryRecordedDriverInputIsHandled) { replayFuzzCases("driver", &fuzz::driverInput); }

}  // namespace
}  // namespace sc::test

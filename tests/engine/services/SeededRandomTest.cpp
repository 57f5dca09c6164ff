/*
 * Checks SeededRandom for a fixed output sequence per seed, for the bounds of its ranges and for
 * even distribution. Integer ranges exclude the upper bound and give the lower one when empty,
 * while float ranges include both ends and accept them in either order. The seeds are constants,
 * so the statistical checks give the same result on each run.
 */
#include "engine/services/SeededRandom.hpp"

#include <cmath>
#include <limits>
#include <map>

#include <gtest/gtest.h>

namespace sc {
namespace {

TEST(SeededRandom, MatchesTheReferenceSequence) {
  // Outputs of xoshiro128** seeded by splitmix64, from an independent reference.
  SeededRandom a(42);
  const uint32_t expected42[] = {0x69e85a2a, 0xf843fad0, 0x0105185f, 0x8a1f1ea6, 0xa66be2a9};
  for (uint32_t v : expected42) EXPECT_EQ(a.next(), v);
  // Seed 0 must work too: xoshiro would put out zeros forever from an all-zero state, which the
  // seeding step has to avoid.
  SeededRandom b(0);
  const uint32_t expected0[] = {0xdec9045d, 0x9a089d75, 0xab77d362};
  for (uint32_t v : expected0) EXPECT_EQ(b.next(), v);
}

TEST(SeededRandom, SameSeedSameNumbersReseedRestarts) {
  SeededRandom a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int32_t x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    // Two seeds may agree on a single draw, so one difference among the 100 is enough.
    differs |= x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
  // 100 numbers have been drawn by now, so equality with a fresh generator shows that reseeding
  // leaves nothing of the old state.
  a.reseed(7);
  SeededRandom fresh(7);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(a.range(1.0f, 5.0f), fresh.range(1.0f, 5.0f));
}

TEST(SeededRandom, IntegerRangeBounds) {
  SeededRandom r(1);
  struct Case {
    int32_t lo, hi;
  };
  const int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  // The span from kMin to kMax is 2^32 - 1, too large for a signed 32-bit subtraction. The short
  // ranges at both extremes would reveal a result that wraps around.
  const Case cases[] = {{0, 7},           {-5, -2},         {-3, 3},  {kMin, kMax},
                        {kMin, kMin + 2}, {kMax - 2, kMax}, {0, kMax}};
  for (const Case& c : cases) {
    for (int i = 0; i < 2000; ++i) {
      const int32_t v = r.range(c.lo, c.hi);
      ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
      ASSERT_LT(v, c.hi) << c.lo << ".." << c.hi;
    }
  }
}

TEST(SeededRandom, EmptyAndSingleRangesGiveLo) {
  SeededRandom r(3);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(-4, -3), -4);
    EXPECT_EQ(r.range(int32_t{0}, int32_t{1}), 0);
  }
}

TEST(SeededRandom, RangesAreUnbiased) {
  SeededRandom r(2024);
  // A span of 3 * 2^30: plain modulo of a 32-bit draw would put half of all
  // draws in the lowest third of the range instead of a third.
  const int32_t lo = std::numeric_limits<int32_t>::min();
  // hi is 2^30 and firstThirdEnd is -2^30. The sums use 64 bits because 3 * 2^30 does not fit in
  // int32_t.
  const int32_t hi = static_cast<int32_t>(int64_t{lo} + 3 * (int64_t{1} << 30));
  const int32_t firstThirdEnd = static_cast<int32_t>(int64_t{lo} + (int64_t{1} << 30));
  int low = 0;
  const int draws = 300000;
  for (int i = 0; i < draws; ++i) low += r.range(lo, hi) < firstThirdEnd ? 1 : 0;
  EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3.0, 0.005);

  std::map<int32_t, int> counts;
  for (int i = 0; i < 300000; ++i) ++counts[r.range(-1, 2)];
  // The loop below visits only values that were drawn, so a value that never came up has to be
  // caught here.
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [value, n] : counts) EXPECT_NEAR(n, 100000, 1000) << value;
}

TEST(SeededRandom, FloatRangeIsInclusiveAndOrderFree) {
  SeededRandom r(11);
  // Both start outside the range from 1 to 5, on the far side, so the first draw replaces them.
  float lowest = 10, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.range(1.0f, 5.0f);
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 5.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    // Reversed bounds still span -2 to 2, unlike the integer version, which returns its first
    // argument.
    const float w = r.range(2.0f, -2.0f);
    ASSERT_GE(w, -2.0f);
    ASSERT_LE(w, 2.0f);
  }
  EXPECT_LT(lowest, 1.01f);
  EXPECT_GT(highest, 4.99f);
  EXPECT_EQ(r.range(3.5f, 3.5f), 3.5f);
  // Bounds far apart in magnitude must not round past either end.
  for (int i = 0; i < 1000; ++i) {
    // In float the difference of these bounds rounds to 1e30, so the tiny lower bound is lost from
    // the span.
    const float v = r.range(-1e-30f, 1e30f);
    ASSERT_GE(v, -1e-30f);
    ASSERT_LE(v, 1e30f);
  }
}

}  // namespace
}  // namespace sc

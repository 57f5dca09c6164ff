// The dynamic view scale of software renderers.
#include "engine/render/ViewScale.hpp"

#include <gtest/gtest.h>

namespace sc {
namespace {

// Feeds one run of equal frames; returns the scale decided after it.
float afterRun(ViewScale& v, double ms, float scale) {
  std::optional<float> next;
  for (size_t i = 0; i < ViewScale::kFramesPerAdjust; ++i) {
    next = v.frame(ms, scale);
    if (i + 1 < ViewScale::kFramesPerAdjust) {
      EXPECT_FALSE(next) << "decided before the run was complete";
    }
  }
  EXPECT_TRUE(next);
  return next.value_or(-1);
}

// A budget of 7.5 ms (a display of 133 Hz) in the cases below.
ViewScale at133Hz() {
  ViewScale v;
  v.setBudget(7.5);
  return v;
}

TEST(ViewScaleTest, LongFramesShrinkTheViewByAtMostATenthAndNeverBelowHalf) {
  ViewScale v = at133Hz();
  EXPECT_FLOAT_EQ(afterRun(v, 30, 1.0f), 0.9f);  // sqrt(7.5/30) = 0.5 is more than a tenth away
  EXPECT_NEAR(afterRun(v, 9, 1.0f), std::sqrt(7.5f / 9), 1e-5f);  // a small excess takes a small step
  EXPECT_FLOAT_EQ(afterRun(v, 80, 0.55f), 0.5f);                  // the floor
}

TEST(ViewScaleTest, ShortFramesGrowTheViewSlowlyUpToFullSizeAndFramesInBetweenKeepIt) {
  ViewScale v = at133Hz();
  EXPECT_FLOAT_EQ(afterRun(v, 3, 0.5f), 0.55f);
  EXPECT_FLOAT_EQ(afterRun(v, 3, 0.98f), 1.0f);
  EXPECT_FLOAT_EQ(afterRun(v, 6, 0.7f), 0.7f);  // within budget but not well under it
}

// The budget is one refresh of the display: at 60 Hz a 12 ms frame is in time and keeps the
// view's size, where at 133 Hz it shrinks it.
TEST(ViewScaleTest, TheBudgetIsOneRefreshOfTheDisplay) {
  ViewScale v;
  EXPECT_NEAR(v.budget(), 16.67, 0.01);
  EXPECT_FLOAT_EQ(afterRun(v, 12, 0.8f), 0.8f);
  EXPECT_NEAR(afterRun(v, 20, 1.0f), std::sqrt(16.667f / 20), 1e-4f);
  ViewScale fast = at133Hz();
  EXPECT_LT(afterRun(fast, 12, 0.8f), 0.8f);
  v.setBudget(0);
  EXPECT_EQ(v.budget(), 4) << "a display rate out of reason is held to 250 Hz";
}

TEST(ViewScaleTest, TheMedianDecidesAndStallsAreLeftOut) {
  ViewScale v = at133Hz();
  // Five stalls over the limit are ignored; two long frames among ten short ones do not move the median.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(v.frame(250, 1.0f));
  std::optional<float> next;
  for (size_t i = 0; i < ViewScale::kFramesPerAdjust; ++i) next = v.frame(i < 2 ? 60.0 : 4.0, 0.8f);
  ASSERT_TRUE(next);
  EXPECT_FLOAT_EQ(*next, 0.85f);
}

}  // namespace
}  // namespace sc

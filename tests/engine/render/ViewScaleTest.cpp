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


// Paced frames (a browser's animation frames at 60 Hz): never under a refresh, so only lateness
// is seen. Late runs shrink the view down to its lowest share; runs in time grow it only after
// a wait, and a step up that made the frames late is taken back and tried twice as late.
TEST(ViewScaleTest, PacedFramesShrinkWhenLateAndGrowByTrialWithAWaitThatDoubles) {
  ViewScale v;
  v.setPaced(true);
  v.setLowest(1.0f / 3);
  EXPECT_FLOAT_EQ(afterRun(v, 42, 1.0f), 0.9f);
  EXPECT_FLOAT_EQ(afterRun(v, 50, 0.4f), 1.0f / 3) << "down to the lowest share set, under half";
  EXPECT_FLOAT_EQ(afterRun(v, 20, 0.6f), 0.6f) << "within a quarter of a refresh: in time";
  // Most frames handed over at once and a few waiting for the GPU: the mean is the pace.
  std::optional<float> next;
  for (size_t i = 0; i < ViewScale::kFramesPerAdjust; ++i) next = v.frame(i % 3 == 2 ? 80.0 : 3.0, 0.6f);
  ASSERT_TRUE(next);
  EXPECT_LT(*next, 0.6f) << "a median of 3 ms would have read as in time";
  EXPECT_FALSE(v.frame(300, 0.6f)) << "loading is still left out";
  // In time for the first wait: the view grows at its end, not before.
  v = ViewScale();
  v.setPaced(true);
  float scale = 0.6f;
  for (int run = 1; run < ViewScale::kFirstWaitRuns; ++run) EXPECT_FLOAT_EQ(afterRun(v, 16.7, scale), scale);
  scale = afterRun(v, 16.7, scale);
  EXPECT_NEAR(scale, 0.65f, 1e-5f);
  // The step made the frames late: back to 0.6, and the next try waits twice as long.
  scale = afterRun(v, 33.4, scale);
  EXPECT_NEAR(scale, 0.6f, 1e-5f);
  for (int run = 1; run < 2 * ViewScale::kFirstWaitRuns; ++run) EXPECT_FLOAT_EQ(afterRun(v, 16.7, scale), scale);
  EXPECT_NEAR(afterRun(v, 16.7, scale), 0.65f, 1e-5f);
}

TEST(ViewScaleTest, TheLowestShareStaysWithinAQuarterAndAHalf) {
  ViewScale v;
  EXPECT_FLOAT_EQ(v.lowest(), ViewScale::kMin);
  v.setLowest(0.1f);
  EXPECT_FLOAT_EQ(v.lowest(), ViewScale::kLowest);
  v.setLowest(0.9f);
  EXPECT_FLOAT_EQ(v.lowest(), ViewScale::kMin) << "a screen of under two pixels per point keeps the desktop's half";
}

}  // namespace
}  // namespace sc

/*
 * Checks ManualClock's calendar arithmetic, its handling of fractions of a second and its parser,
 * and takes one reading from SystemClock. Times go in through parse and mostly come back through
 * format, so expected values are plain text. Time moves only when a test calls advance, which
 * makes each result exact.
 */
#include "engine/services/ManualClock.hpp"

#include <gtest/gtest.h>

#include "engine/services/SystemClock.hpp"

namespace sc {
namespace {

// Dereferences the parse result unchecked, so start must be a valid time.
std::string after(const char* start, double seconds) {
  ManualClock clock(*ManualClock::parse(start));
  clock.advance(seconds);
  return ManualClock::format(clock.now());
}

TEST(ManualClock, AdvanceCarriesThroughEveryField) {
  struct Case {
    const char* start;
    double seconds;
    const char* expected;
  };
  // Each row crosses a boundary. From 13:45:20, which is second 49520 of the day, 36880 more make
  // 86400, exactly midnight. Negative steps must borrow in the same way: 31 seconds before
  // 00:00:30 on 1 March 2028 is 23:59:59 on 29 February.
  const Case cases[] = {
      {"2026-12-31T23:59:59", 1, "2027-01-01T00:00:00"},
      {"2026-12-24T13:45:20", 36880, "2026-12-25T00:00:00"},
      {"2028-02-28T23:59:59", 1, "2028-02-29T00:00:00"},  // leap year
      {"2028-02-29T23:59:59", 1, "2028-03-01T00:00:00"},
      {"2027-02-28T23:59:59", 1, "2027-03-01T00:00:00"},      // common year
      {"2100-02-28T12:00:00", 86400, "2100-03-01T12:00:00"},  // century, not leap
      {"2000-02-28T12:00:00", 86400, "2000-02-29T12:00:00"},  // 400th year, leap
      {"2026-04-30T23:00:00", 3600, "2026-05-01T00:00:00"},
      {"2026-01-01T00:00:00", 365.0 * 86400, "2027-01-01T00:00:00"},
      {"2027-01-01T00:00:00", -1, "2026-12-31T23:59:59"},
      {"2028-03-01T00:00:30", -31, "2028-02-29T23:59:59"},
      {"1970-01-01T00:00:00", -1, "1969-12-31T23:59:59"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(after(c.start, c.seconds), c.expected) << c.start << " + " << c.seconds;
}

TEST(ManualClock, FrameStepsAccumulateIntoWholeSeconds) {
  ManualClock clock(*ManualClock::parse("2026-12-31T23:59:58"));
  // 59 frames make about 0.983 seconds, so the shown second must not change yet. 1/60 has no exact
  // binary form and the sum may miss 1.0 slightly, yet the next frame has to complete the second.
  for (int frame = 0; frame < 59; ++frame) clock.advance(1.0 / 60.0);
  EXPECT_EQ(ManualClock::format(clock.now()), "2026-12-31T23:59:58");
  clock.advance(1.0 / 60.0);
  EXPECT_EQ(ManualClock::format(clock.now()), "2026-12-31T23:59:59");
  // 3600 frames are 60 seconds, from 23:59:59 to 00:00:59 in the new year. Rounding errors must
  // not add up to a lost or extra second on the way.
  for (int frame = 0; frame < 60 * 60; ++frame) clock.advance(1.0 / 60.0);
  EXPECT_EQ(ManualClock::format(clock.now()), "2027-01-01T00:00:59");
  EXPECT_EQ(clock.now().secondsToMidnight(), 86400 - 59);
}

TEST(ManualClock, SetDropsTheCarriedFractionAndBadStepsAreIgnored) {
  ManualClock clock;
  clock.advance(0.75);
  // Had the 0.75 survived this call, the following 0.5 would make 1.25 and the clock would show
  // 10:00:01.
  clock.set(*ManualClock::parse("2026-06-01T10:00:00"));
  clock.advance(0.5);
  EXPECT_EQ(ManualClock::format(clock.now()), "2026-06-01T10:00:00");
  // Not-a-number, infinity and a huge finite step must change neither the time nor the carried
  // 0.5. The last half second then completes exactly one second.
  clock.advance(std::numeric_limits<double>::quiet_NaN());
  clock.advance(std::numeric_limits<double>::infinity());
  clock.advance(1e300);
  clock.advance(0.5);
  EXPECT_EQ(ManualClock::format(clock.now()), "2026-06-01T10:00:01");
}

TEST(ManualClock, ParseAcceptsValidTimes) {
  const auto t = ManualClock::parse("2028-02-29T23:07:09");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->year, 2028);
  EXPECT_EQ(t->month, 2);
  EXPECT_EQ(t->day, 29);
  EXPECT_EQ(t->hour, 23);
  EXPECT_EQ(t->minute, 7);
  EXPECT_EQ(t->second, 9);
  // Consecutive dates have consecutive day numbers, also across a leap day.
  EXPECT_EQ(t->dayNumber(), ManualClock::parse("2028-03-01T00:00:00")->dayNumber() - 1);
}

TEST(ManualClock, ParseErrorsSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The rows go from wrong shape through non-digits to values out of range. The signs in "+026"
  // and "-8" catch a number reader that accepts them. The upper limit for the day depends on month
  // and year, so 2100, which is no leap year, allows 28 in February.
  const Case cases[] = {
      {"", "is not in the form YYYY-MM-DDTHH:MM:SS"},
      {"2026-12-24", "is not in the form"},
      {"2026-12-24 18:00:00", "is not in the form"},
      {"2026-12-24T18:00:00Z", "is not in the form"},
      {"2026/12/24T18:00:00", "is not in the form"},
      {"2026-1a-24T18:00:00", "non-digit"},
      {"+026-12-24T18:00:00", "non-digit"},
      {"2026-12-24T-8:00:00", "non-digit"},
      {"2026-00-10T00:00:00", "month must be 01 to 12"},
      {"2026-13-10T00:00:00", "month must be 01 to 12"},
      {"2026-12-00T00:00:00", "day must be 01 to 31"},
      {"2027-02-29T00:00:00", "day must be 01 to 28"},
      {"2100-02-29T00:00:00", "day must be 01 to 28"},
      {"2026-04-31T00:00:00", "day must be 01 to 30"},
      {"2026-12-24T24:00:00", "hour must be 00 to 23"},
      {"2026-12-24T23:60:00", "minute must be 00 to 59"},
      {"2026-12-24T23:59:60", "second must be 00 to 59"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ManualClock::parse(c.text, &error).has_value()) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    // The message must quote the rejected text, even when that is empty.
    EXPECT_NE(error.find(std::string("\"") + c.text + "\""), std::string::npos) << error;
  }
}

// The real time cannot be predicted, so only its validity and a lower bound for the year are
// checked.
TEST(SystemClock, GivesAValidCalendarTime) {
  const LocalTime t = SystemClock().now();
  EXPECT_TRUE(ManualClock::valid(t)) << ManualClock::format(t);
  EXPECT_GE(t.year, 2024);
}

}  // namespace
}  // namespace sc

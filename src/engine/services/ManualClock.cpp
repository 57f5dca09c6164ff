/*
 * Keeps a calendar time that changes only through set() and advance(). advance() collects
 * fractions of a second and, once they amount to a whole step, turns date and time into a count of
 * seconds since 1970-01-01, adds the step and converts back, so carries across minutes, months and
 * leap years need no special cases. The static helpers check, read and write the text form without
 * touching a clock's state.
 */
#include "engine/services/ManualClock.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace sc {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Proleptic Gregorian date of a day number counted from 1970-01-01.
void civilFromDays(int64_t days, int& year, int& month, int& day) {
  // Moves the origin to 0000-03-01, so that a leap day is the last day of its counted year and
  // 400-year eras of 146097 days line up. Day 0 becomes 719468: era 4, doe 135080, yoe 369, doy
  // 306, mp 10, which gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Rounds toward negative infinity where / truncates toward zero: floorDiv(-1, 86400) is -1, not 0,
// which leaves advance() a rest of 86399, the last second of the day before.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Reads `count` decimal digits at `at`; -1 when any of them is not a digit.
int digits(std::string_view text, size_t at, size_t count) {
  // Does no bounds check of its own; parse() makes sure of the length of 19 before calling.
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

void ManualClock::set(const LocalTime& time) {
  time_ = time;
  fraction_ = 0.0;
}

void ManualClock::advance(double seconds) {
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e13) return;
  fraction_ += seconds;
  // The slack lets sixty steps of 1/60 s make a whole second despite rounding.
  const double whole = std::floor(fraction_ + 1e-9);
  if (whole == 0.0) return;
  // Also brings a negative carry back up: 0.25 advanced by -0.5 gives whole = -1 and leaves 0.75.
  fraction_ -= whole;
  const int64_t secondOfDay = time_.hour * 3600 + time_.minute * 60 + time_.second;
  // dayNumber() has to count from 1970-01-01, as civilFromDays() does, or the date would jump.
  const int64_t total = time_.dayNumber() * kSecondsPerDay + secondOfDay + static_cast<int64_t>(whole);
  const int64_t days = floorDiv(total, kSecondsPerDay);
  const int64_t rest = total - days * kSecondsPerDay;
  civilFromDays(days, time_.year, time_.month, time_.day);
  time_.hour = static_cast<int>(rest / 3600);
  time_.minute = static_cast<int>(rest / 60 % 60);
  time_.second = static_cast<int>(rest % 60);
}

int ManualClock::daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool ManualClock::valid(const LocalTime& t) {
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= daysInMonth(t.year, t.month) &&
         t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::optional<LocalTime> ManualClock::parse(std::string_view text, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<LocalTime> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::string quoted = "\"" + std::string(text.substr(0, 40)) + (text.size() > 40 ? "...\"" : "\"");
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return fail("local time " + quoted + " is not in the form YYYY-MM-DDTHH:MM:SS");
  }
  LocalTime t;
  t.year = digits(text, 0, 4);
  t.month = digits(text, 5, 2);
  t.day = digits(text, 8, 2);
  t.hour = digits(text, 11, 2);
  t.minute = digits(text, 14, 2);
  t.second = digits(text, 17, 2);
  if (t.year < 0 || t.month < 0 || t.day < 0 || t.hour < 0 || t.minute < 0 || t.second < 0) {
    return fail("local time " + quoted + " has a non-digit where a digit belongs (YYYY-MM-DDTHH:MM:SS)");
  }
  if (t.month < 1 || t.month > 12) return fail("local time " + quoted + ": month must be 01 to 12");
  // The month is checked first because daysInMonth() returns 0 for a bad one. For 2023-02-29
  // lastDay is 28, so the day is refused.
  const int lastDay = daysInMonth(t.year, t.month);
  if (t.day < 1 || t.day > lastDay) {
    return fail("local time " + quoted + ": day must be 01 to " + std::to_string(lastDay) + " in that month");
  }
  if (t.hour > 23) return fail("local time " + quoted + ": hour must be 00 to 23");
  if (t.minute > 59) return fail("local time " + quoted + ": minute must be 00 to 59");
  if (t.second > 59) return fail("local time " + quoted + ": second must be 00 to 59");
  return t;
}

std::string ManualClock::format(const LocalTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

}  // namespace sc

#pragma once
// A local clock that stands still until told to move: set to a date and
// time, then advanced by the engine with each frame's game time.

#include <optional>
#include <string>
#include <string_view>

#include "platform/AppServices.hpp"

namespace sc {

class ManualClock : public LocalClock {
 public:
  explicit ManualClock(const LocalTime& start = LocalTime{}) : time_(start) {}

  LocalTime now() const override { return time_; }
  /// Sets the clock; the fraction of a second carried by advance() is dropped.
  void set(const LocalTime& time);
  /// Moves the clock by `seconds` (fractions accumulate; negative moves back).
  /// Steps that are not finite or beyond ~300000 years are ignored.
  void advance(double seconds);

  /// Parses "YYYY-MM-DDTHH:MM:SS"; on failure `error`, if given, says what is wrong.
  static std::optional<LocalTime> parse(std::string_view text, std::string* error = nullptr);
  /// Formats as "YYYY-MM-DDTHH:MM:SS".
  static std::string format(const LocalTime& time);
  /// Days in `month` (1-12) of `year`, leap years counted.
  static int daysInMonth(int year, int month);
  /// Whether every field is in its calendar range.
  static bool valid(const LocalTime& time);

 private:
  LocalTime time_;
  double fraction_ = 0.0;  // seconds not yet shown, in [0, 1) up to rounding slack
};

}  // namespace sc

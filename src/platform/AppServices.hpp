#pragma once
// Application services the game reaches through sc::services().

#include <cstdint>
#include <string>
#include <string_view>

namespace sc {

/// The platform log: plain lines.
class Log {
 public:
  virtual ~Log() = default;
  /// Writes one line.
  virtual void line(std::string_view text) = 0;
  /// Writes one warning line.
  virtual void warning(std::string_view text) = 0;
};

/// The analytics service.
class Analytics {
 public:
  virtual ~Analytics() = default;
  /// Sends a custom event with no parameters.
  virtual void customEvent(std::string_view name) = 0;
  /// Sends the standard "level_start" event with parameter "level_index".
  virtual void levelStart(int32_t levelIndex) = 0;
  /// Sends the standard "level_complete" event with parameter "level_index".
  virtual void levelComplete(int32_t levelIndex) = 0;
};

/// Which platform the game believes it runs on.
enum class PlatformKind { Android, Other, Editor };

/// Opening addresses, quitting, platform identity and device facts.
class AppControl {
 public:
  virtual ~AppControl() = default;
  /// Hands a web or store address to the system; returns at once.
  virtual void openAddress(std::string_view address) = 0;
  /// Whether opening `address` leads anywhere here: an address the system opens, not a
  /// placeholder left in the build's settings. A link to one is not offered to the player.
  virtual bool canOpen(std::string_view address) const { return !address.empty(); }
  /// Ends the application after the current frame.
  virtual void quit(int code = 0) = 0;
  virtual PlatformKind platform() const = 0;
  bool onAndroid() const { return platform() == PlatformKind::Android; }
  bool inEditor() const { return platform() == PlatformKind::Editor; }
  /// The app's persistent data folder (absolute, no trailing slash).
  virtual std::string dataFolder() const = 0;
  /// The running app's package identifier.
  virtual std::string packageId() const = 0;
  /// Whether the device reports any network reachability.
  virtual bool networkReachable() const = 0;
};

/// Local calendar date and time.
struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  /// Days since 1970-01-01 of this local date.
  int64_t dayNumber() const;
  /// Seconds left until the next local midnight.
  int secondsToMidnight() const { return 86400 - (hour * 3600 + minute * 60 + second); }
};

/// The device's local clock.
class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalTime now() const = 0;
};

/// Seeded random numbers.
class Random {
 public:
  virtual ~Random() = default;
  /// Integer in [lo, hi); lo when the range is empty.
  virtual int32_t range(int32_t lo, int32_t hi) = 0;
  /// Float in [lo, hi].
  virtual float range(float lo, float hi) = 0;
};

/// Build settings read from the game's configuration file.
class Config {
 public:
  virtual ~Config() = default;
  /// Text setting `key`; empty when unset.
  virtual std::string text(std::string_view key) const = 0;
};

inline int64_t LocalTime::dayNumber() const {
  // Days from civil (proleptic Gregorian) to 1970-01-01.
  int y = year - (month <= 2 ? 1 : 0);
  int era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  unsigned mp = static_cast<unsigned>(month + (month > 2 ? -3 : 9));
  unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(day) - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int64_t>(era) * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace sc

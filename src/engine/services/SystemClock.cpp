#include "engine/services/SystemClock.hpp"

#include <ctime>

namespace sc {

LocalTime SystemClock::now() const {
  std::time_t t = std::time(nullptr);
  std::tm parts{};
  if (!localtime_r(&t, &parts)) return LocalTime{};
  LocalTime out;
  out.year = parts.tm_year + 1900;
  out.month = parts.tm_mon + 1;
  out.day = parts.tm_mday;
  out.hour = parts.tm_hour;
  out.minute = parts.tm_min;
  // A leap second reads as the last ordinary second of its minute.
  out.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
  return out;
}

}  // namespace sc

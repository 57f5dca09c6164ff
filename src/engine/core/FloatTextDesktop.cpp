/*
 * Converts with the standard character conversions; parseNumber turns down "12px", where reading
 * stops before the end, and "1e999", which sets an out-of-range error.
 */
#include <charconv>

#include "engine/core/FloatText.hpp"

namespace sc {

std::optional<double> parseNumber(std::string_view text) {
  double d = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), d);
  if (r.ptr != text.data() + text.size() || r.ec != std::errc()) return std::nullopt;
  return d;
}

std::string shortestText(float f) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, res.ptr);
}

}  // namespace sc

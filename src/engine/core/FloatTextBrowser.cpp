#include <cstdio>
#include <cstdlib>

#include "engine/core/FloatText.hpp"

namespace sc {

std::optional<double> parseNumber(std::string_view text) {
  // strtod would also take spaces, a '+', hexadecimal and words: only what from_chars takes is let through.
  if (text.empty() || text.find_first_not_of("0123456789.eE-") != std::string_view::npos) return std::nullopt;
  std::string s(text);
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return d;
}

std::string shortestText(float f) {
  char buf[64];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return buf;
}

}  // namespace sc

#pragma once
// Numbers to and from text without the locale: the standard library's
// character conversions, and in the browser build (whose library has them
// for whole numbers only) the C library's, checked to give the same results.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace sc {

/// `text` as a number when the whole of it is one (decimal or exponent form); none otherwise.
inline std::optional<double> parseNumber(std::string_view text) {
  double d = 0;
#ifdef __EMSCRIPTEN__
  // strtod would also take spaces, a '+', hexadecimal and words: only what from_chars takes is let through.
  if (text.empty() || text.find_first_not_of("0123456789.eE-") != std::string_view::npos) return std::nullopt;
  std::string s(text);
  char* end = nullptr;
  d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
#else
  auto r = std::from_chars(text.data(), text.data() + text.size(), d);
  if (r.ptr != text.data() + text.size() || r.ec != std::errc()) return std::nullopt;
#endif
  return d;
}

/// The shortest decimal text that reads back as `f`.
inline std::string shortestText(float f) {
  char buf[64];
#ifdef __EMSCRIPTEN__
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return buf;
#else
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, res.ptr);
#endif
}

}  // namespace sc

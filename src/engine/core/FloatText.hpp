#pragma once
// Numbers to and from text without the locale. Each platform has its back end:
// the desktop's uses the standard library's character conversions, the
// browser's (whose library has them for whole numbers only) the C library's,
// checked to give the same results.

#include <optional>
#include <string>
#include <string_view>

namespace sc {

/// `text` as a number when the whole of it is one (decimal or exponent form); none otherwise.
std::optional<double> parseNumber(std::string_view text);

/// The shortest decimal text that reads back as `f`.
std::string shortestText(float f);

}  // namespace sc

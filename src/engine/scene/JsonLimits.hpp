#pragma once
// Limits the engine's JSON readers (scene files, build settings, driver
// values) check before and while parsing, so that a text nested too deeply
// or holding a number past the double range is refused with its place
// instead of exhausting the stack or reaching the caller as an exception.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace sc {

/// Deepest nesting of lists and objects (and of driver path parentheses) accepted.
inline constexpr int kMaxNesting = 256;

/// Line and column (both from 1) of byte `offset` of `text`.
std::pair<int, int> lineColumnAt(std::string_view text, size_t offset);

/// Byte offset of the '[' or '{' that opens level kMaxNesting + 1 (strings
/// skipped), or npos when the nesting stays within the limit.
size_t tooDeepAt(std::string_view text);

/// Where the list under `key` of a text's top-level object lies: the byte offsets of its
/// brackets and of each of its elements, [begin, end).
struct ListSpans {
  size_t open = 0, close = 0;
  std::vector<std::pair<size_t, size_t>> elements;
};
/// Finds the list under `key` of the top-level object of `text` (strings skipped); false when the
/// text is no object, holds no such list or holds the key more than once. It reads only the
/// brackets, commas and strings: whether the text parses is for the parser to say.
bool findTopLevelList(std::string_view text, std::string_view key, ListSpans& out);

/// A JSON text that did not parse: where (byte offset) and why (no tag).
struct JsonFault {
  size_t offset = 0;
  std::string what;
};

/// Parses `text`, refusing nesting past kMaxNesting and numbers past the
/// double range. Returns false with `fault` set when the text is refused.
bool parseJsonBounded(std::string_view text, nlohmann::json& out, JsonFault& fault,
                      const nlohmann::json::parser_callback_t& callback = nullptr);

}  // namespace sc

#include "engine/scene/JsonLimits.hpp"

namespace sc {

using nlohmann::json;

std::pair<int, int> lineColumnAt(std::string_view text, size_t offset) {
  int line = 1, col = 1;
  for (size_t i = 0; i < text.size() && i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return {line, col};
}

size_t tooDeepAt(std::string_view text) {
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

namespace {

// The parser's message without its "[json.exception.kind.N] " tag.
std::string untagged(const json::exception& e) {
  std::string what = e.what();
  size_t tagEnd = what.find("] ");
  return tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
}

}  // namespace

bool parseJsonBounded(std::string_view text, json& out, JsonFault& fault,
                      const json::parser_callback_t& callback) {
  if (size_t at = tooDeepAt(text); at != std::string_view::npos) {
    fault = {at, "lists and objects nest deeper than " + std::to_string(kMaxNesting) + " levels"};
    return false;
  }
  try {
    out = json::parse(text.begin(), text.end(), callback);
    return true;
  } catch (const json::parse_error& e) {
    fault = {e.byte > 0 ? e.byte - 1 : 0, untagged(e)};
  } catch (const json::out_of_range& e) {
    // "number overflow parsing '1e400'": the parser keeps no place, so the number is found in the text.
    std::string what = untagged(e);
    size_t open = what.find('\''), close = what.rfind('\'');
    size_t at = open < close ? text.find(what.substr(open + 1, close - open - 1)) : std::string_view::npos;
    fault = {at == std::string_view::npos ? 0 : at, what};
  }
  return false;
}

}  // namespace sc

#include "engine/scene/JsonLimits.hpp"

namespace sc {

using nlohmann::json;

// Columns count bytes, so a two-byte UTF-8 character moves the column by two. An offset past the
// end gives the place just after the last byte.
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

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The index just past the string that opens at `i` (a '"'), escapes skipped; npos when it never closes.
size_t pastString(std::string_view text, size_t i) {
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\\')
      ++i;
    else if (text[i] == '"')
      return i + 1;
  }
  return std::string_view::npos;
}

// The index just past the value that starts at `i`, inside a list (it ends at the ',' or ']'
// that closes it at its own level); npos when the text ends first.
size_t pastElement(std::string_view text, size_t i) {
  int depth = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"') {
      i = pastString(text, i);
      if (i == std::string_view::npos) return i;
      if (depth == 0) return i;
      continue;
    }
    if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return i;  // a scalar ended by the list's own bracket
      if (--depth == 0) return i + 1;
    } else if (depth == 0 && (c == ',' || space(c))) {
      return i;
    }
    ++i;
  }
  return std::string_view::npos;
}

}  // namespace

bool findTopLevelList(std::string_view text, std::string_view key, ListSpans& out) {
  out = ListSpans{};
  size_t i = 0;
  while (i < text.size() && space(text[i])) ++i;
  if (i >= text.size() || text[i] != '{') return false;
  ++i;
  bool found = false;
  int depth = 1;
  while (i < text.size() && depth > 0) {
    char c = text[i];
    if (c == '"') {
      size_t end = pastString(text, i);
      if (end == std::string_view::npos) return false;
      size_t after = end;
      while (after < text.size() && space(text[after])) ++after;
      if (depth == 1 && after < text.size() && text[after] == ':' && text.substr(i + 1, end - i - 2) == key) {
        if (found) return false;
        size_t open = after + 1;
        while (open < text.size() && space(text[open])) ++open;
        if (open >= text.size() || text[open] != '[') return false;
        found = true;
        out.open = open;
        size_t at = open + 1;
        while (true) {
          while (at < text.size() && (space(text[at]) || text[at] == ',')) ++at;
          if (at >= text.size()) return false;
          if (text[at] == ']') break;
          size_t past = pastElement(text, at);
          if (past == std::string_view::npos) return false;
          out.elements.emplace_back(at, past);
          at = past;
        }
        out.close = at;
        i = at + 1;
        continue;
      }
      i = end;
      continue;
    }
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') --depth;
    ++i;
  }
  return found;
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

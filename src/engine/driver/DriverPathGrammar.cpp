/*
 * Cuts a driver path into its parts without looking anything up in a scene. parsePathHead reads
 * the object or type at the start and reports where it ended. parsePathSegments can then read the
 * names and indexes from there on, and parseBelowPath reads a parenthesized part after '@'.
 * Malformed text throws a DriverError.
 */
#include "engine/driver/DriverPathGrammar.hpp"

#include <cctype>
#include <charconv>

#include "engine/driver/Driver.hpp"
#include "engine/scene/JsonLimits.hpp"

namespace sc {

namespace {

// The cast is needed because isalnum is undefined for negative char values.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The ')' that closes the '(' at `open`.
size_t matchParen(const std::string& s, size_t open, const std::string& whole) {
  // Counts nested pairs: in "(A(B)C)" the ')' at 4 only returns to depth 1, and the one at 6 is
  // the match.
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (s[i] == '(')
      ++depth;
    else if (s[i] == ')' && --depth == 0)
      return i;
  }
  throw DriverError("bad path '" + whole + "': '(' without ')'");
}

}  // namespace

void checkPathNesting(const std::string& path) {
  int depth = 0;
  for (char c : path) {
    // Exactly kMaxNesting open levels still pass; one more throws.
    if (c == '(' && ++depth > kMaxNesting)
      throw DriverError("bad path: parentheses nest deeper than " + std::to_string(kMaxNesting) + " levels");
    if (c == ')') --depth;
  }
}

size_t pathNameEnd(const std::string& s, size_t pos) {
  while (pos < s.size() && isNameChar(s[pos])) ++pos;
  return pos;
}

PathHead parsePathHead(const std::string& path) {
  if (path.empty()) throw DriverError("empty path");
  PathHead h;
  if (path[0] == '/') {
    // A bare object path: everything up to the first '.' or '['.
    size_t end = path.find_first_of(".[");
    h.kind = PathHead::ObjectPath;
    h.text = path.substr(0, end);
    h.end = end == std::string::npos ? path.size() : end;
  } else if (path[0] == '(') {
    size_t close = matchParen(path, 0, path);
    h.kind = PathHead::Parenthesized;
    h.text = path.substr(1, close - 1);
    // For "(/A B).x" the text is "/A B" and end is 6, the position of the '.'.
    h.end = close + 1;
  } else {
    h.kind = PathHead::TypeName;
    // No name is required here: "[0]" gives an empty text and end 0.
    h.end = pathNameEnd(path, 0);
    h.text = path.substr(0, h.end);
  }
  return h;
}

// `at` is the position of the '@'. In "X@(/A)" it is 1, the result is "/A", and `end` becomes 6,
// just past the ')'.
std::string parseBelowPath(const std::string& path, size_t at, size_t& end) {
  if (at + 1 >= path.size() || path[at + 1] != '(')
    throw DriverError("'" + path + "': expected '(' after '@'");
  size_t close = matchParen(path, at + 1, path);
  end = close + 1;
  return path.substr(at + 2, close - at - 2);
}

std::vector<PathSegment> parsePathSegments(const std::string& s, size_t pos, const std::string& whole) {
  std::vector<PathSegment> out;
  while (pos < s.size()) {
    if (s[pos] == '.') {
      size_t start = ++pos;
      pos = pathNameEnd(s, pos);
      if (pos == start) throw DriverError("bad path '" + whole + "': a name must follow '.'");
      out.push_back({false, 0, s.substr(start, pos - start)});
    } else if (s[pos] == '[') {
      size_t close = s.find(']', pos);
      if (close == std::string::npos) throw DriverError("bad path '" + whole + "': '[' without ']'");
      std::string num = s.substr(pos + 1, close - pos - 1);
      size_t i = 0;
      auto r = std::from_chars(num.data(), num.data() + num.size(), i);
      // An unsigned parse takes no minus sign, so "-1" is refused, as are "1x" and an empty index.
      if (num.empty() || r.ec != std::errc() || r.ptr != num.data() + num.size())
        throw DriverError("bad path '" + whole + "': index '" + num + "' is not a number");
      out.push_back({true, i, {}});
      pos = close + 1;
    } else {
      throw DriverError("bad path '" + whole + "': unexpected '" + std::string(1, s[pos]) + "'");
    }
  }
  return out;
}

}  // namespace sc

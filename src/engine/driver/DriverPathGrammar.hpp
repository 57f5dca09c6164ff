#pragma once
// The syntax of driver paths, apart from what they resolve to:
//   HEAD SEGMENT*   HEAD = /object/path | (PATH) | Type | Type@(PATH)
//   SEGMENT = .name | [index]
// Every function throws DriverError naming the whole path.

#include <cstddef>
#include <string>
#include <vector>

namespace sc {

/// One step after the head: ".name" or "[index]".
struct PathSegment {
  bool index = false;
  size_t at = 0;     // index: the entry number
  std::string name;  // name: the property, field or component type
};

/// The head of a path, before its segments.
struct PathHead {
  enum Kind { ObjectPath, Parenthesized, TypeName } kind = TypeName;
  std::string text;  // the object path, the path inside the parentheses, or the type name
  size_t end = 0;    // the first character after the head
};

/// Throws when parentheses nest deeper than the JSON limit (paths inside them resolve recursively).
void checkPathNesting(const std::string& path);
/// Splits off the head of `path`; throws on an empty path or an unclosed '('.
PathHead parsePathHead(const std::string& path);
/// The path inside "@(...)" where `path[at]` is '@'; `end` gets the first character after ')'.
std::string parseBelowPath(const std::string& path, size_t at, size_t& end);
/// The end of the name (letters, digits, '_') that starts at `pos`.
size_t pathNameEnd(const std::string& s, size_t pos);
/// The segments of `s` from `pos` on; `whole` names the path in errors.
std::vector<PathSegment> parsePathSegments(const std::string& s, size_t pos, const std::string& whole);

}  // namespace sc

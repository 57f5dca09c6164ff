// The syntax of driver paths on its own: heads, segments and the faults named in errors.
#include "engine/driver/DriverPathGrammar.hpp"

#include <gtest/gtest.h>

#include "engine/driver/Driver.hpp"
#include "engine/scene/JsonLimits.hpp"

namespace sc::test {
namespace {

// The segments as text: ".name" and "[n]" as written.
std::string segmentsText(const std::string& path, size_t from) {
  std::string out;
  // The third argument is the path as a whole, passed here unchanged since these cases have no
  // longer path around them.
  for (const PathSegment& s : parsePathSegments(path, from, path))
    out += s.index ? "[" + std::to_string(s.at) + "]" : "." + s.name;
  return out;
}

TEST(DriverPathGrammar, HeadsEndWhereTheirSegmentsBegin) {
  struct Case {
    std::string path;
    PathHead::Kind kind;
    std::string text;  // the head's text
    std::string rest;  // the segments after it
  };
  // In a parenthesized case the text drops the outer pair and h.end lies past its closing ')'. For
  // "((/Cart).Vehicle).topSpeed" the text is "(/Cart).Vehicle" and h.end is 17, the '.' before
  // topSpeed. "(/A (b))" shows that the head runs to the matching ')', not to the first one.
  const std::vector<Case> cases = {
      {"/Canvas/Label.text", PathHead::ObjectPath, "/Canvas/Label", ".text"},
      {"/Canvas[0]", PathHead::ObjectPath, "/Canvas", "[0]"},
      {"/Cart", PathHead::ObjectPath, "/Cart", ""},
      {"((/Cart).Vehicle).topSpeed", PathHead::Parenthesized, "(/Cart).Vehicle", ".topSpeed"},
      {"(/A (b)).children[12].name", PathHead::Parenthesized, "/A (b)", ".children[12].name"},
      {"Vehicle.topSpeed", PathHead::TypeName, "Vehicle", ".topSpeed"},
      {"Game_Time2", PathHead::TypeName, "Game_Time2", ""},
  };
  for (const Case& c : cases) {
    PathHead h = parsePathHead(c.path);
    EXPECT_EQ(h.kind, c.kind) << c.path;
    EXPECT_EQ(h.text, c.text) << c.path;
    EXPECT_EQ(segmentsText(c.path, h.end), c.rest) << c.path;
  }
}

TEST(DriverPathGrammar, ABelowPathTakesTheWholeParenthesesAndLeavesTheRest) {
  const std::string path = "GameTime@((/Level).Timer).Seconds";
  size_t end = 0;
  // Parsing starts on the '@' itself, at 8, and leaves `end` just past the matching ')', at 25.
  EXPECT_EQ(parseBelowPath(path, path.find('@'), end), "(/Level).Timer");
  EXPECT_EQ(path.substr(end), ".Seconds");
}

TEST(DriverPathGrammar, EachFaultNamesThePathAndWhatIsWrong) {
  struct Case {
    std::string path;
    const char* error;
  };
  // Each error need only occur within the message, so an entry may leave out the part that quotes
  // the path.
  const std::vector<Case> cases = {
      {"", "empty path"},
      {"(/Cart.name", "bad path '(/Cart.name': '(' without ')'"},
      {"Vehicle.", "bad path 'Vehicle.': a name must follow '.'"},
      {"Vehicle[2", "bad path 'Vehicle[2': '[' without ']'"},
      {"Vehicle[]", "index '' is not a number"},
      {"Vehicle[-1]", "index '-1' is not a number"},
      {"Vehicle[1x]", "index '1x' is not a number"},
      {"Vehicle-x", "bad path 'Vehicle-x': unexpected '-'"},
      {"Vehicle@/Cart", "'Vehicle@/Cart': expected '(' after '@'"},
      {"Vehicle@", "expected '(' after '@'"},
      {"Vehicle@(/Cart", "'(' without ')'"},
  };
  for (const Case& c : cases) {
    try {
      PathHead h = parsePathHead(c.path);
      size_t end = h.end;
      // A type name's head stops at '@', so the below path is parsed before the segments. `end`
      // gives the offset of the '@' and takes the offset where the segments begin.
      if (end < c.path.size() && c.path[end] == '@') parseBelowPath(c.path, end, end);
      parsePathSegments(c.path, end, c.path);
      // Reached only when none of the three parsers threw.
      ADD_FAILURE() << c.path << " parsed";
    } catch (const DriverError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.path << " -> " << e.what();
    }
  }
}

TEST(DriverPathGrammar, NestingIsBoundedAtTheJsonLimit) {
  // nested(2) is "((/A))": the depth is the count of parentheses open at once.
  auto nested = [](int depth) { return std::string(depth, '(') + "/A" + std::string(depth, ')'); };
  EXPECT_NO_THROW(checkPathNesting(nested(kMaxNesting)));
  // The text holds twice the limit in '(' but closes the first group before the second opens, so
  // the depth never passes kMaxNesting.
  EXPECT_NO_THROW(checkPathNesting(nested(kMaxNesting) + nested(kMaxNesting)));  // siblings do not add up
  EXPECT_THROW(checkPathNesting(nested(kMaxNesting + 1)), DriverError);
}

}  // namespace
}  // namespace sc::test

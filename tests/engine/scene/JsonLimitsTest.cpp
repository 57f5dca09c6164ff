// Finding the list of a scene file's root objects in its text, so that each root can be parsed,
// built and freed on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/JsonLimits.hpp"

namespace sc {
namespace {

std::vector<std::string> elements(std::string_view text, const ListSpans& s) {
  std::vector<std::string> out;
  for (auto [from, to] : s.elements) out.emplace_back(text.substr(from, to - from));
  return out;
}

TEST(JsonLimitsTest, TheTopLevelListIsFoundWithEachElementWhole) {
  const std::string text = R"( {"comment": "objects: [not this]", "assets": {"objects": [1]},
    "objects" : [ {"name": "A", "children": [{"name": "]}"}]}, 5 ,"q\"]" , [1, [2]], {} ], "after": 1} )";
  ListSpans s;
  ASSERT_TRUE(findTopLevelList(text, "objects", s));
  EXPECT_EQ(text[s.open], '[');
  EXPECT_EQ(text[s.close], ']');
  EXPECT_EQ(elements(text, s), (std::vector<std::string>{R"({"name": "A", "children": [{"name": "]}"}]})",
                                                         "5", R"("q\"]")", "[1, [2]]", "{}"}));
  ASSERT_TRUE(findTopLevelList(R"({"objects": []})", "objects", s));
  EXPECT_TRUE(s.elements.empty());
}

TEST(JsonLimitsTest, NoListIsFoundWhereTheTextDoesNotSplitCleanly) {
  const char* const refused[] = {
      R"([{"objects": []}])",               // no object at the top
      R"({"assets": {"objects": []}})",     // only deeper down
      R"({"objects": [], "objects": []})",  // twice
      R"({"objects": {"a": 1}})",           // not a list
      R"({"objects": [{"name": "A")",       // cut short
      R"({"objects": [{"name": "A}])",      // a string never closed
  };
  ListSpans s;
  for (const char* t : refused) EXPECT_FALSE(findTopLevelList(t, "objects", s)) << t;
}

}  // namespace
}  // namespace sc

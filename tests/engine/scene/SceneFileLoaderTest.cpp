// Scene files: building objects, references, prefabs and bindings, and the
// errors a broken file gives.
#include "engine/scene/SceneFileLoader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Probes.hpp"
#include "engine/core/Runtime.hpp"
#include "platform/MeshView.hpp"
#include "platform/PushButton.hpp"
#include "platform/Services.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

// Gives each test a runtime whose scene folder is a fresh temporary directory. Tests either load
// JSON text directly or write a file there and load it by name, then look at the objects through
// their paths. The service table and the journal are shared by the whole program, so the journal
// is cleared before a test and the table after it.
class SceneFileTest : public ::testing::Test {
 protected:
  SceneFileTest() : rt(dir.path()) {
    services().time = &rt;
    journal().clear();
  }
  ~SceneFileTest() override { services() = ServiceTable{}; }
  // Declared before rt, which is built from its path, and so destroyed after it.
  TempDir dir;
  Runtime rt;
};

TEST_F(SceneFileTest, FieldsReferencesPrefabsAndBindingsResolveAtLoad) {
  // Hub refers to objects under Row, which stands later in the list, so references can only be
  // resolved once the objects exist. P2 repeats the prefab's component type to change one value.
  rt.loadFromText("T", R"({
    "assets": {"textures": {"snow": {}}, "materials": {"Snow": {"color": [1, 0, 0], "texture": "snow"}}},
    "prefabs": {"Post": {"name": "Post", "components": [{"type": "LifeProbe", "label": "post", "count": 1}],
                         "children": [{"name": "Lamp"}]}},
    "objects": [
      {"name": "Hub", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "LifeProbe", "label": "hub", "speed": 2.5, "other": "/Row/P2/Lamp",
                       "list": [null, "/Row/P1", "./Child"]}],
       "children": [{"name": "Child", "components": [{"type": "MeshView", "material": "Snow"}]}]},
      {"name": "Row", "children": [
        {"prefab": "Post", "name": "P1"},
        {"prefab": "Post", "name": "P2", "components": [{"type": "LifeProbe", "count": 5}]}]},
      {"name": "Button", "components": [{"type": "PushButton",
        "onClick": [{"target": "/Hub", "call": "Add", "arg": 3}, {"target": "/Hub:LifeProbe", "call": "Aim", "arg": "/Row"}]}]}
    ]})");
  auto* hub = rt.findPath("/Hub")->find<LifeProbe>();
  EXPECT_FLOAT_EQ(hub->speed, 2.5f);
  EXPECT_EQ(hub->other, rt.findPath("/Row/P2/Lamp"));
  ASSERT_EQ(hub->list.size(), 3u);
  // A null entry keeps its place in the list, so the later entries do not move up.
  EXPECT_EQ(hub->list[0], nullptr);
  EXPECT_EQ(hub->list[1], rt.findPath("/Row/P1"));
  // A path starting with "./" is taken from the object that holds the component, here Hub.
  EXPECT_EQ(hub->list[2], rt.findPath("/Hub/Child"));
  EXPECT_NEAR(rt.findPath("/Hub")->transform().forward().x, 1.0f, 1e-5f);  // heading 90 faces +x
  EXPECT_EQ(rt.findPath("/Row/P1")->find<LifeProbe>()->count, 1);
  EXPECT_EQ(rt.findPath("/Row/P2")->find<LifeProbe>()->count, 5);  // instance overrides the prefab
  // The instance's LifeProbe is merged into the prefab's by type; a second component would mean it
  // had been added beside it.
  EXPECT_EQ(rt.findPath("/Row/P2")->findAll<LifeProbe>().size(), 1u);
  auto* mat = rt.findPath("/Hub/Child")->find<MeshView>()->material;
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->texture()->name, "snow");
  auto* button = rt.findPath("/Button")->find<PushButton>();
  // One click runs both bindings. Add raises the count to 3, and Aim replaces the reference to
  // Lamp that was loaded above with Row.
  ASSERT_TRUE(button->click());
  EXPECT_EQ(hub->count, 3);
  EXPECT_EQ(hub->other, rt.findPath("/Row"));
}

// One broken file and what its error has to say. The name becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct BrokenCase {
  const char* name;
  std::string json;
  const char* message;  // a part of the error text
};

// `levels` objects, each the only child of the one before.
std::string nestedChildren(int levels) {
  // Each object adds two levels of JSON nesting, its own braces and its list of children. The
  // opening text is 13 characters and two levels, and each object adds 27 characters, so 127
  // objects reach level 256 at column 13 + 127 * 27 = 3442. The brace at column 3443 is the one
  // refused.
  std::string s;
  for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
  for (int i = 0; i < levels; ++i) s += "]}";
  return R"({"objects": [)" + s + "]}";
}

// A list field holding lists `levels` deep.
std::string nestedLists(int levels) {
  // The brackets are balanced, so the depth is the only fault in the text.
  return R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "list": )" +
         std::string(levels, '[') + std::string(levels, ']') + "}]}]}";
}

// Three prefabs of 100 nested objects each, the innermost object of one using the next:
// each part is within the text limit, together they are 300 objects deep.
std::string deepPrefabChain() {
  // Builds one prefab as text. Each nested child adds two JSON levels, so the innermost object
  // stands at 3 + 2 * 99 = 201, under the limit of 256. Only expanding the chain goes past it.
  auto part = [](const char* next) {
    std::string s = R"({"name": "L")";
    for (int i = 0; i < 99; ++i) s += R"(, "children": [{"name": "L")";
    // The innermost object is still open here, so the key for the next prefab lands in it and not
    // in the outermost one.
    if (next) s += std::string(R"(, "prefab": ")") + next + "\"";
    for (int i = 0; i < 99; ++i) s += "}]";
    return s + "}";
  };
  return R"({"prefabs": {"P1": )" + part("P2") + R"(, "P2": )" + part("P3") + R"(, "P3": )" + part(nullptr) +
         R"(}, "objects": [{"prefab": "P1", "name": "Top"}]})";
}

class BrokenSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

// Runs once for each broken case. A good scene is loaded first, so the test can also see that the
// failed load left it running.
TEST_P(BrokenSceneTest, NamesFilePlaceAndFaultAndKeepsTheCurrentScene) {
  rt.loadFromText("Good", R"({"objects": [{"name": "Keep"}]})");
  {
    // The stream lives in its own block, so the file is flushed and closed before the load reads
    // it.
    std::ofstream f(dir / "Broken.json");
    f << GetParam().json;
  }
  try {
    rt.loadNow("Broken");
    // Reached only if nothing was thrown. FAIL records the failure and returns; it does not throw,
    // so the handler below cannot swallow it.
    FAIL() << "loaded a broken scene";
  } catch (const SceneError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("Broken.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
  // Both the scene's name and its objects must survive, so a load may not replace either until the
  // new scene has been built.
  EXPECT_EQ(rt.current(), "Good");
  EXPECT_NE(rt.findPath("/Keep"), nullptr);
}

// The number cases stand just past a limit that a plain conversion would miss. 4294967297 is 2^32
// + 1 and would wrap to 1 in 32 bits; 18446744073709551615 is 2^64 - 1 and would become -1. 1e39
// fits a double but not a float, whose largest value is about 3.4e38, while 1e400 does not even
// fit a double. A reported place such as 2:29 is line and column, counted from 1.
INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"Malformed", "{\"objects\": [\n {\"name\": \"A\",,}]}", "Broken.json:2:"},
        BrokenCase{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                   "objects[0] 'A'.components[0]: unknown component type 'Nope'"},
        BrokenCase{"UnknownField",
                   R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "cuont": 1}]}]})",
                   "LifeProbe has no public field 'cuont'"},
        BrokenCase{"WrongFieldType",
                   R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "count": "x"}]}]})",
                   "(LifeProbe).count: expected a whole number"},
        BrokenCase{"MissingReference",
                   R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "other": "/B"}]}]})",
                   "no object at path '/B'"},
        BrokenCase{"UnknownMethod", R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe"},
                   {"type": "PushButton", "onClick": [{"target": "/A", "call": "Pong"}]}]}]})",
                   "has a public method 'Pong'"},
        BrokenCase{"WrongArgument", R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe"},
                   {"type": "PushButton", "onClick": [{"target": "/A", "call": "Add", "arg": "two"}]}]}]})",
                   "takes a whole number"},
        BrokenCase{
            "UnknownAsset",
            R"({"objects": [{"name": "A", "components": [{"type": "MeshView", "material": "Gold"}]}]})",
            "no material named 'Gold'"},
        BrokenCase{"UnknownPrefab", R"({"objects": [{"prefab": "Tree", "name": "A"}]})",
                   "no prefab named 'Tree'"},
        BrokenCase{"NoName", R"({"objects": [{"components": []}]})", "every object needs a \"name\""},
        BrokenCase{"StaticField",
                   R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "Shared": 1}]}]})",
                   "is a static field"},
        BrokenCase{
            "PrefabHoldsItself",
            R"({"prefabs": {"Tree": {"name": "Tree", "children": [{"prefab": "Tree", "name": "Twig"}]}},
                   "objects": [{"prefab": "Tree", "name": "T"}]})",
            "prefabs.Tree.children[0].prefab: prefab cycle: Tree -> Tree"},
        BrokenCase{"PrefabsBuildOnEachOther",
                   R"({"prefabs": {"A": {"prefab": "B"}, "B": {"children": [{"prefab": "A", "name": "C"}]}},
                   "objects": [{"prefab": "A", "name": "X"}]})",
                   "prefab cycle: A -> B -> A"},
        BrokenCase{"DeepChildren", nestedChildren(100000),
                   "Broken.json:1:3443: malformed JSON: lists and objects nest deeper than 256"},
        BrokenCase{"DeepLists", nestedLists(100000),
                   "malformed JSON: lists and objects nest deeper than 256"},
        BrokenCase{"DeepThroughPrefabs", deepPrefabChain(), "objects nest deeper than 256 levels"},
        BrokenCase{"NumberPastDouble", "{\"objects\": [\n {\"name\": \"A\", \"position\": [1e400, 0, 0]}]}",
                   "Broken.json:2:29: malformed JSON: number overflow parsing '1e400'"},
        BrokenCase{"NumberPastFloat",
                   R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "speed": 1e39}]}]})",
                   "(LifeProbe).speed: expected a number (finite, within the single-precision range)"},
        BrokenCase{"PositionPastFloat", R"({"objects": [{"name": "A", "position": [0, -1e39, 0]}]})",
                   "objects[0] 'A'.position: expected [x, y, z]"},
        BrokenCase{
            "LargestUnsigned",
            R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "count": 18446744073709551615}]}]})",
            "(LifeProbe).count: number out of the 32-bit range"},
        BrokenCase{"ArgumentPast32Bits", R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe"},
                   {"type": "PushButton", "onClick": [{"target": "/A", "call": "Add", "arg": 4294967297}]}]}]})",
                   "onClick[0].arg: method 'Add' takes a whole number within the 32-bit range"},
        BrokenCase{"NameNotText", R"({"objects": [{"name": 5}]})", "objects[0].name: expected a text"},
        BrokenCase{"AssetKindNotObject", R"({"assets": {"sounds": 3}, "objects": []})",
                   "assets.sounds: must map asset names to their settings"},
        BrokenCase{"GeneratorNotText",
                   R"({"assets": {"textures": {"snow": {"generator": 3}}}, "objects": []})",
                   "assets.textures.snow.generator: expected a text"},
        BrokenCase{"OverrideComponentNotObject",
                   R"({"prefabs": {"P": {"name": "P", "components": [{"type": "LifeProbe"}]}},
                   "objects": [{"prefab": "P", "name": "A", "components": [7]}]})",
                   "objects[0].components[0]: a component must be a JSON object"},
        BrokenCase{"OverrideChildNotObject", R"({"prefabs": {"P": {"name": "P", "children": [{"name": "C"}]}},
                   "objects": [{"prefab": "P", "name": "A", "children": ["C"]}]})",
                   "objects[0].children[0]: an object must be a JSON object"},
        BrokenCase{"PrefabNotObject", R"({"prefabs": {"P": [1]}, "objects": [{"prefab": "P", "name": "A"}]})",
                   "prefabs.P: an object must be a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file is built one root object at a time; what it holds comes out as from the whole tree,
// wherever in the file its prefabs and assets stand.
TEST_F(SceneFileTest, RootsBuiltOneByOneResolveAcrossRootsAndPrefabsAfterThem) {
  {
    std::ofstream f(dir / "Order.json");
    // A refers to an object in a later root, and that object comes from a prefab that stands after
    // the whole object list, so neither can be resolved by reading straight through.
    f << R"({"objects": [
      {"name": "A", "components": [{"type": "LifeProbe", "other": "/B/C"}]},
      {"prefab": "Box", "name": "B"}],
     "prefabs": {"Box": {"name": "Box", "children": [{"name": "C", "components": [{"type": "LifeProbe", "count": 3}]}]}}})";
  }
  rt.loadNow("Order");
  SceneObject* c = rt.findPath("/B/C");
  ASSERT_NE(c, nullptr) << "the prefab after the objects is expanded";
  // C did not exist yet when A was built, so the reference has to be filled in after the last
  // root.
  EXPECT_EQ(rt.findPath("/A")->find<LifeProbe>()->other, c) << "a reference into a later root";
  EXPECT_EQ(c->find<LifeProbe>()->count, 3);
}

TEST_F(SceneFileTest, MissingSceneFileIsAClearError) {
  try {
    rt.loadNow("Nowhere");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("no such scene file"), std::string::npos);
  }
  // A name that leads out of the scene folder must end in the same error type as a missing scene.
  EXPECT_THROW(rt.loadNow("../etc/passwd"), SceneError);
  // The path exists, so a check for existence alone would let it through; the message has to say
  // that it is a folder.
  std::filesystem::create_directories(dir / "Folder.json");
  try {
    rt.loadNow("Folder");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("Folder.json: is a folder, not a scene file"), std::string::npos)
        << e.what();
  }
}

// Prefab P0 holds `fill`; P1 uses P0 twice, P2 uses P1 twice, ... the scene uses P`levels`:
// 2^levels copies of P0 from a file of a few hundred bytes.
std::string doublingPrefabs(int levels, const std::string& fill = "") {
  // `fill` goes inside the leaf prefab after its name, so it must be empty or start with a comma.
  std::string s = R"({"prefabs": {"P0": {"name": "Leaf")" + fill + "}";
  // Each step adds one parent over two copies of the step below, so `levels` steps expand to
  // 2^(levels + 1) - 1 objects while the text grows by one short line a step.
  for (int i = 1; i <= levels; ++i) {
    const std::string below = "P" + std::to_string(i - 1);
    s += ", \"P" + std::to_string(i) + R"(": {"name": "N", "children": [{"prefab": ")" + below +
         R"(", "name": "A"}, {"prefab": ")" + below + R"(", "name": "B"}]})";
  }
  return s + R"(}, "objects": [{"prefab": "P)" + std::to_string(levels) + R"(", "name": "Top"}]})";
}

// What a scene load holds is bounded, whatever its prefabs multiply: the load is refused early,
// naming the file, the place and the budget, and the scene that ran goes on.
TEST_F(SceneFileTest, PrefabsThatMultiplyAreRefusedAtTheBudgetOfOneSceneLoad) {
  struct Case {
    const char* name;
    std::string json;
    const char* budget;
  };
  // Eight components for every leaf, the first here and seven from the loop.
  std::string components = R"(, "components": [{"type": "LifeProbe"})";
  for (int i = 1; i < 8; ++i) components += R"(, {"type": "LifeProbe"})";
  components += "]";
  std::string longList = R"(, "components": [{"type": "LifeProbe", "list": [null)";
  for (int i = 1; i < 3000; ++i) longList += ",null";
  longList += "]}]";
  // Each case is sized to pass its own budget. 22 levels make 8388607 objects. 15 levels give
  // 32768 leaves with 8 components each, 262144 in all, but only 65535 objects. 12 levels give
  // 4096 leaves with a list of 3000 nulls each, over 12 million values, but only 8191 objects and
  // 4096 components.
  const Case kCases[] = {
      {"objects", doublingPrefabs(22), "more than 100000 objects"},
      {"objects, 32 deep", doublingPrefabs(31), "more than 100000 objects"},
      {"components", doublingPrefabs(15, components), "more than 200000 components"},
      {"values", doublingPrefabs(12, longList), "more than 2000000 JSON values copied out of prefabs"},
  };
  // Loaded once before the loop, so it has to survive every refused load in turn.
  rt.loadFromText("Good", R"({"objects": [{"name": "Keep"}]})");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream f(dir / "Many.json");
      f << c.json;
    }
    // Shows that the text itself is small and that only the expansion is large; the list of 3000
    // nulls takes about 15000 characters.
    EXPECT_LT(c.json.size(), 20000u);
    try {
      rt.loadNow("Many");
      // Unlike FAIL this does not return, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("Many.json: "), std::string::npos) << what;
      EXPECT_NE(what.find(c.budget), std::string::npos) << what;
      EXPECT_NE(what.find("the budget of one scene load"), std::string::npos) << what;
    }
    EXPECT_NE(rt.findPath("/Keep"), nullptr);
  }
  // Below the budget prefabs multiply as they always did.
  rt.loadFromText("T", doublingPrefabs(10));
  // 2^11 - 1 objects for 10 levels.
  EXPECT_EQ(rt.scene()->objects().size(), 2047u);
  // Ten names below Top, one for each level, lead to a leaf. The leaf is called A because the
  // instance's name replaces the prefab's "Leaf".
  EXPECT_NE(rt.findPath("/Top/B/A/B/A/B/A/B/A/B/A"), nullptr);
}

TEST_F(SceneFileTest, APrefabUsedBySiblingsOrInsideItsOwnInstanceIsNoCycle) {
  // Lamp is used twice side by side, and Post appears below an instance of Post. The inner one is
  // added by the scene and not by the prefab itself, so the expansion ends. Only a prefab met
  // again while its own content is being expanded is a cycle.
  rt.loadFromText("T", R"({
    "prefabs": {"Lamp": {"name": "Lamp", "components": [{"type": "LifeProbe", "count": 1}]},
                "Post": {"name": "Post", "children": [{"prefab": "Lamp", "name": "Top"}, {"prefab": "Lamp", "name": "Low"}]}},
    "objects": [{"prefab": "Post", "name": "P", "children": [{"prefab": "Post", "name": "Inner"}]}]})");
  // The instance lists only Inner as a child, yet Top and Low are still there: its children are
  // added to the prefab's.
  EXPECT_NE(rt.findPath("/P/Top"), nullptr);
  EXPECT_NE(rt.findPath("/P/Low"), nullptr);
  EXPECT_EQ(rt.findPath("/P/Inner/Top")->find<LifeProbe>()->count, 1);
}

// Needs no scene or runtime, as the registry is filled by the program itself. The loader's checks
// for unknown fields, static fields and wrong arguments depend on these kinds being right.
TEST(ReflectionTest, RegistryKnowsFieldsStaticsAndMethodsWithTheirKinds) {
  const TypeInfo* t = TypeRegistry::instance().find("LifeProbe");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->field("count")->type->kind, ValueKind::Int);
  EXPECT_EQ(t->field("list")->type->kind, ValueKind::Array);
  // An array's type carries the type of its elements, which tells that the entries are object
  // references.
  EXPECT_EQ(t->field("list")->type->element->kind, ValueKind::Object);
  EXPECT_TRUE(t->field("Shared")->isStatic);
  EXPECT_TRUE(t->field("Remembered")->type->weak);
  EXPECT_EQ(t->method("Add")->arg, ArgKind::Int);
  EXPECT_EQ(t->method("Say")->arg, ArgKind::String);
  EXPECT_EQ(t->method("Aim")->arg, ArgKind::Object);
  EXPECT_TRUE(t->method("Wait2")->routine);
  // An unknown name gives null, not an error, so callers have to check before using the result.
  EXPECT_EQ(t->method("Nope"), nullptr);
  // Names are unique across the program.
  std::set<std::string> names;
  // insert() reports false in `second` when the name is already in the set. Scene files pick
  // component types by name, so a name used twice would be ambiguous.
  for (auto& type : TypeRegistry::instance().all())
    EXPECT_TRUE(names.insert(type->name).second) << type->name;
}

}  // namespace
}  // namespace sc::test

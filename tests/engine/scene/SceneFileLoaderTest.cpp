// Scene files: building objects, references, prefabs and bindings, and the
// errors a broken file gives.
#include "engine/scene/SceneFileLoader.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Probes.hpp"
#include "platform/MeshView.hpp"
#include "platform/PushButton.hpp"
#include "platform/Services.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

class SceneFileTest : public ::testing::Test {
 protected:
  SceneFileTest() : rt(dir.path()) {
    services().time = &rt;
    journal().clear();
  }
  ~SceneFileTest() override { services() = ServiceTable{}; }
  TempDir dir;
  Runtime rt;
};

TEST_F(SceneFileTest, FieldsReferencesPrefabsAndBindingsResolveAtLoad) {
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
  EXPECT_EQ(hub->list[0], nullptr);
  EXPECT_EQ(hub->list[1], rt.findPath("/Row/P1"));
  EXPECT_EQ(hub->list[2], rt.findPath("/Hub/Child"));
  EXPECT_NEAR(rt.findPath("/Hub")->transform().forward().x, 1.0f, 1e-5f);  // heading 90 faces +x
  EXPECT_EQ(rt.findPath("/Row/P1")->find<LifeProbe>()->count, 1);
  EXPECT_EQ(rt.findPath("/Row/P2")->find<LifeProbe>()->count, 5);  // instance overrides the prefab
  EXPECT_EQ(rt.findPath("/Row/P2")->findAll<LifeProbe>().size(), 1u);
  auto* mat = rt.findPath("/Hub/Child")->find<MeshView>()->material;
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->texture()->name, "snow");
  auto* button = rt.findPath("/Button")->find<PushButton>();
  ASSERT_TRUE(button->click());
  EXPECT_EQ(hub->count, 3);
  EXPECT_EQ(hub->other, rt.findPath("/Row"));
}

struct BrokenCase {
  const char* name;
  const char* json;
  const char* message;  // a part of the error text
};

class BrokenSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, NamesFilePlaceAndFaultAndKeepsTheCurrentScene) {
  rt.loadFromText("Good", R"({"objects": [{"name": "Keep"}]})");
  {
    std::ofstream f(dir / "Broken.json");
    f << GetParam().json;
  }
  try {
    rt.loadNow("Broken");
    FAIL() << "loaded a broken scene";
  } catch (const SceneError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("Broken.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
  EXPECT_EQ(rt.current(), "Good");
  EXPECT_NE(rt.findPath("/Keep"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"Malformed", "{\"objects\": [\n {\"name\": \"A\",,}]}", "Broken.json:2:"},
        BrokenCase{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                   "objects[0] 'A'.components[0]: unknown component type 'Nope'"},
        BrokenCase{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "cuont": 1}]}]})",
                   "LifeProbe has no public field 'cuont'"},
        BrokenCase{"WrongFieldType", R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "count": "x"}]}]})",
                   "(LifeProbe).count: expected a whole number"},
        BrokenCase{"MissingReference", R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "other": "/B"}]}]})",
                   "no object at path '/B'"},
        BrokenCase{"UnknownMethod", R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe"},
                   {"type": "PushButton", "onClick": [{"target": "/A", "call": "Pong"}]}]}]})",
                   "has a public method 'Pong'"},
        BrokenCase{"WrongArgument", R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe"},
                   {"type": "PushButton", "onClick": [{"target": "/A", "call": "Add", "arg": "two"}]}]}]})",
                   "takes a whole number"},
        BrokenCase{"UnknownAsset", R"({"objects": [{"name": "A", "components": [{"type": "MeshView", "material": "Gold"}]}]})",
                   "no material named 'Gold'"},
        BrokenCase{"UnknownPrefab", R"({"objects": [{"prefab": "Tree", "name": "A"}]})", "no prefab named 'Tree'"},
        BrokenCase{"NoName", R"({"objects": [{"components": []}]})", "every object needs a \"name\""},
        BrokenCase{"StaticField", R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "Shared": 1}]}]})",
                   "is a static field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, MissingSceneFileIsAClearError) {
  try {
    rt.loadNow("Nowhere");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("no such scene file"), std::string::npos);
  }
  EXPECT_THROW(rt.loadNow("../etc/passwd"), SceneError);
}

TEST(ReflectionTest, RegistryKnowsFieldsStaticsAndMethodsWithTheirKinds) {
  const TypeInfo* t = TypeRegistry::instance().find("LifeProbe");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->field("count")->type->kind, ValueKind::Int);
  EXPECT_EQ(t->field("list")->type->kind, ValueKind::Array);
  EXPECT_EQ(t->field("list")->type->element->kind, ValueKind::Object);
  EXPECT_TRUE(t->field("Shared")->isStatic);
  EXPECT_TRUE(t->field("Remembered")->type->weak);
  EXPECT_EQ(t->method("Add")->arg, ArgKind::Int);
  EXPECT_EQ(t->method("Say")->arg, ArgKind::String);
  EXPECT_EQ(t->method("Aim")->arg, ArgKind::Object);
  EXPECT_TRUE(t->method("Wait2")->routine);
  EXPECT_EQ(t->method("Nope"), nullptr);
  // Names are unique across the program.
  std::set<std::string> names;
  for (auto& type : TypeRegistry::instance().all()) EXPECT_TRUE(names.insert(type->name).second) << type->name;
}

}  // namespace
}  // namespace sc::test

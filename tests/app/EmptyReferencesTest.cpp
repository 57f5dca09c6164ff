// Every reference field of every component of every shipped scene, emptied
// in turn: the scene loads, plays a few seconds while each of the owning
// component's operations is called and its object entered by the cart, and
// nothing crashes; what needed the reference is skipped with a warning that
// names the field. The fields come from the registry, not from a list here.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/BoxVolume.hpp"
#include "platform/Reflection.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

bool isReference(ValueKind k) {
  return k == ValueKind::Object || k == ValueKind::Transform || k == ValueKind::Component ||
         k == ValueKind::Asset || k == ValueKind::Binding;
}

// A reference field, or a list of references, of a registered type.
struct RefField {
  const TypeInfo* type;
  const FieldInfo* field;
  bool list;
};

// The reference fields of the types present in the scene loaded in `rig`, in registry order.
std::vector<RefField> referenceFields(GameRig& rig) {
  std::set<std::string> present;
  for (Component* c : rig.rt.scene()->components()) present.insert(std::string(c->typeName()));
  std::vector<RefField> out;
  for (const auto& t : TypeRegistry::instance().all()) {
    if (!present.count(t->name)) continue;
    for (const FieldInfo& f : t->fields) {
      if (f.isStatic) continue;
      if (isReference(f.type->kind)) out.push_back({t.get(), &f, false});
      if (f.type->kind == ValueKind::Array && isReference(f.type->element->kind))
        out.push_back({t.get(), &f, true});
    }
  }
  return out;
}

// Sets `field` to none (every entry of a list) on every component of type `type` under `o`.
void empty(json& o, const std::string& type, const std::string& field, bool list) {
  if (o.contains("components") && o["components"].is_array()) {
    for (json& c : o["components"]) {
      if (!c.is_object() || c.value("type", "") != type) continue;
      if (!list) {
        c[field] = nullptr;
      } else if (c.contains(field) && c[field].is_array()) {
        for (json& e : c[field]) e = nullptr;
      }
    }
  }
  if (o.contains("children") && o["children"].is_array())
    for (json& ch : o["children"]) empty(ch, type, field, list);
}

// An argument a caller might give an operation of `kind`.
Arg someArg(ArgKind kind, Component* c) {
  switch (kind) {
    case ArgKind::None:
      return {};
    case ArgKind::Int:
      return int32_t{1};
    case ArgKind::Float:
      return 1.0f;
    case ArgKind::Bool:
      return true;
    case ArgKind::String:
      return std::string();
    case ArgKind::Object:
      return c->object();
    case ArgKind::Component:
      return static_cast<Component*>(nullptr);
  }
  return {};
}

// Plays the scene: a second; then the objects of every `type` component are shown (with
// their parents), so that its hooks run, and every operation is called with an argument of its
// kind and a trigger entry by the cart made; then `seconds` more.
void exercise(GameRig& rig, const TypeInfo& type, double seconds) {
  rig.run(1);
  std::vector<Component*> owners;
  for (Component* c : rig.rt.scene()->components())
    if (c->typeName() == type.name) owners.push_back(c);
  for (Component* c : owners)
    for (SceneObject* o = c->object(); o; o = o->parent()) o->show();
  rig.frames(1);
  SceneObject* cart = rig.rt.findByTag("Player");
  for (Component* c : owners) {
    for (const MethodInfo& m : type.methods) m.invoke(c, someArg(m.arg, c));
    if (cart) rig.rt.deliverTrigger(c->object(), Contact{cart->find<BoxVolume>(), cart});
  }
  rig.run(seconds);
}

struct SceneRun {
  const char* label;
  const char* scene;
  int mode, level;  // stored before the load (0: nothing stored)
};

void PrintTo(const SceneRun& s, std::ostream* os) { *os << s.label; }

class EmptyReferences : public ::testing::TestWithParam<SceneRun> {};

TEST_P(EmptyReferences, EachOneEmptiedTheScenePlaysOnAndAWarningNamesIt) {
  const SceneRun& s = GetParam();
  const json doc = sceneDoc(s.scene);
  std::vector<RefField> fields;
  {
    GameRig probe;
    probe.loadScene(s.scene);
    fields = referenceFields(probe);
  }
  ASSERT_FALSE(fields.empty());
  for (const RefField& f : fields) {
    const std::string name = f.type->name + "." + f.field->name;
    std::fprintf(stderr, "%s: %s%s emptied\n", s.label, name.c_str(), f.list ? "[]" : "");
    SCOPED_TRACE(name);
    GameRig rig;
    if (s.mode) {
      rig.setStored("Mode", s.mode);
      rig.setStored(s.mode == 2 ? "LevelIndex2" : "LevelIndex", s.level);
    }
    json changed = doc;
    for (json& o : changed["objects"]) empty(o, f.type->name, f.field->name, f.list);
    rig.loadText(changed.dump(), s.scene);
    exercise(rig, *f.type, 3);
    // A list's entries are looked up by a stored number or in turn: their warnings name the key
    // or the entry, and an entry no step reached is not warned about.
    if (f.list) continue;
    bool named = false;
    for (const std::string& w : rig.log.warnings) named |= w.find("." + f.field->name) != std::string::npos;
    EXPECT_TRUE(named) << "no warning names " << name;
  }
}

const SceneRun kScenes[] = {
    {"Start", "Start", 0, 0},      {"Load", "Load", 0, 0},       {"MainMenu", "MainMenu", 1, 3},
    {"Delivery", "Scene_1", 1, 3}, {"Parking", "Scene_1", 2, 3}, {"Variant", "Variant", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(ShippedScenes, EmptyReferences, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace sc::test

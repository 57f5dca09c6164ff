// Trigger entries: once per entry, with the entering collider and its object;
// disabled colliders and hidden objects take no part; a trigger switched on
// again while something overlaps it reports a new entry.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsFixture.hpp"

namespace sc {

/// Records every trigger entry its object receives.
class PhysTestProbe : public Component {
  SC_COMPONENT(PhysTestProbe)
 public:
  struct Entry {
    BoxVolume* collider;
    SceneObject* object;
    std::string tag;
    std::string firstChild;
  };
  std::vector<Entry> entries;
  void onTriggerEntry(const Contact& c) override {
    SceneObject* child = c.object ? c.object->child(0) : nullptr;
    entries.push_back({c.collider, c.object, c.object ? c.object->tag() : "", child ? child->name() : ""});
  }
};

SC_REGISTER(PhysTestProbe) {}

/// Shows `target` when something enters its object's trigger (a route showing its next checkpoint).
class PhysTestShowNext : public Component {
  SC_COMPONENT(PhysTestShowNext)
 public:
  SceneObject* target = nullptr;
  void onTriggerEntry(const Contact&) override { target->show(); }
};

SC_REGISTER(PhysTestShowNext) { SC_FIELD(target); }

/// Turns the box on `target` into a trigger when something enters its object's trigger.
class PhysTestMakeTrigger : public Component {
  SC_COMPONENT(PhysTestMakeTrigger)
 public:
  SceneObject* target = nullptr;
  void onTriggerEntry(const Contact&) override { target->find<BoxVolume>()->setTrigger(true); }
};

SC_REGISTER(PhysTestMakeTrigger) { SC_FIELD(target); }

namespace testing {
namespace {

json probe() { return json::array({{{"type", "PhysTestProbe"}}}); }

// A crate that falls into a trigger on the ground and rests there.
json crateScene() {
  json crate = {
      {"name", "Crate"},
      {"tag", "Player"},
      {"position", vec(0, 3, 0)},
      {"components", {{{"type", "Body"}, {"mass", 20}}, {{"type", "BoxVolume"}, {"size", vec(1, 1, 1)}}}},
      {"children", {{{"name", "Label"}}}}};
  return json::array({ground(), triggerBox("Gate", vec(0, 1, 0), vec(3, 2, 3), probe()), crate});
}

class TriggerEntry : public PhysicsFixture {
 protected:
  PhysTestProbe& gate() { return *object("/Gate")->find<PhysTestProbe>(); }
};

TEST_F(TriggerEntry, EachEntryIsReportedOnceWithTheEnteringColliderAndItsObject) {
  load(crateScene());
  SceneObject* crate = object("/Crate");
  run(3);  // falls in and rests inside
  ASSERT_EQ(gate().entries.size(), 1u);
  const auto& e = gate().entries[0];
  EXPECT_EQ(e.collider, crate->find<BoxVolume>());
  EXPECT_EQ(e.object, crate);
  EXPECT_EQ(e.tag, "Player");
  EXPECT_EQ(e.firstChild, "Label");

  // Out and back in again: a second entry, and only one.
  crate->transform().setPosition({10, 0.5f, 0});
  run(0.5f);
  EXPECT_EQ(gate().entries.size(), 1u);
  crate->transform().setPosition({0, 0.5f, 0});
  run(1);
  EXPECT_EQ(gate().entries.size(), 2u);
}

TEST_F(TriggerEntry, DisabledCollidersAndHiddenObjectsReportNothingUntilBack) {
  struct Case {
    const char* what;
    void (*off)(SceneObject*);
    void (*on)(SceneObject*);
  };
  const Case cases[] = {
      {"collider disabled", [](SceneObject* o) { o->find<BoxVolume>()->setEnabled(false); },
       [](SceneObject* o) { o->find<BoxVolume>()->setEnabled(true); }},
      {"object hidden", [](SceneObject* o) { o->hide(); }, [](SceneObject* o) { o->show(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json scene = crateScene();
    scene[2]["components"][0]["kinematic"] = true;  // placed by code, so nothing falls meanwhile
    scene[2]["position"] = vec(10, 0.5f, 0);
    load(scene);
    SceneObject* crate = object("/Crate");
    run(0.2f);
    c.off(crate);
    crate->transform().setPosition({0, 0.5f, 0});
    run(1);
    EXPECT_TRUE(gate().entries.empty());
    c.on(crate);
    run(0.1f);
    EXPECT_EQ(gate().entries.size(), 1u);
  }
}

// A still trigger is only tested again when something near it changes: a box without a body that
// code moves in, shows, or makes solid is seen at the next step, each time it comes in anew.
TEST_F(TriggerEntry, AStillTriggerSeesAStaticBoxThatCodeBringsIn) {
  load(json::array({ground(), triggerBox("Gate", vec(0, 1, 0), vec(3, 2, 3), probe()),
                    staticBox("Crate", vec(10, 0.5f, 0), vec(1, 1, 1))}));
  SceneObject* crate = object("/Crate");
  BoxVolume& box = *crate->find<BoxVolume>();
  run(0.2f);
  ASSERT_TRUE(gate().entries.empty());
  const struct {
    const char* what;
    std::function<void()> change;
    size_t entries;
  } steps[] = {
      {"moved in",
       [&] {
         crate->transform().setPosition({0, 0.5f, 0});
       },
       1},
      {"moved within",
       [&] {
         crate->transform().setPosition({0.5f, 0.5f, 0});
       },
       1},
      {"hidden", [&] { crate->hide(); }, 1},
      {"shown", [&] { crate->show(); }, 2},
      {"made a trigger", [&] { box.setTrigger(true); }, 2},
      {"made solid", [&] { box.setTrigger(false); }, 3},
      {"moved out",
       [&] {
         crate->transform().setPosition({10, 0.5f, 0});
       },
       3},
      {"grown into it",
       [&] {
         box.setSize({30, 1, 1});
       },
       4},
  };
  for (const auto& st : steps) {
    st.change();
    run(0.1f);
    EXPECT_EQ(gate().entries.size(), st.entries) << st.what;
  }
  run(1);
  EXPECT_EQ(gate().entries.size(), 4u) << "nothing more while all stands still";
}

TEST_F(TriggerEntry, TriggerSwitchedOnAgainWhileOverlappingReportsANewEntry) {
  load(crateScene());
  SceneObject* gateObj = object("/Gate");
  run(3);
  ASSERT_EQ(gate().entries.size(), 1u);

  gateObj->find<BoxVolume>()->setEnabled(false);
  run(0.5f);
  EXPECT_EQ(gate().entries.size(), 1u);
  gateObj->find<BoxVolume>()->setEnabled(true);
  run(0.1f);
  EXPECT_EQ(gate().entries.size(), 2u);

  gateObj->hide();
  run(0.5f);
  gateObj->show();
  run(0.1f);
  EXPECT_EQ(gate().entries.size(), 3u);
  run(1);
  EXPECT_EQ(gate().entries.size(), 3u);
}

TEST_F(TriggerEntry, ATriggerShownByAnEntryGetsItsOwnEntry) {
  // The next checkpoint already overlaps the crate when the first one shows
  // it, in the middle of the step's deliveries.
  json first = triggerBox("First", vec(0, 1, 0), vec(3, 2, 3),
                          json::array({{{"type", "PhysTestShowNext"}, {"target", "/Next"}}}));
  json next = triggerBox("Next", vec(0.5f, 1, 0), vec(3, 2, 3), probe());
  next["active"] = false;
  json scene = crateScene();
  scene[1] = first;
  scene.push_back(next);
  load(scene);
  run(3);
  ASSERT_TRUE(object("/Next")->shown());
  EXPECT_EQ(object("/Next")->find<PhysTestProbe>()->entries.size(), 1u);
}

TEST_F(TriggerEntry, ABoxMadeATriggerByAnEntryGetsItsOwnEntryInTheSameStep) {
  // The step's sync saw "Later" as solid; the first entry makes it a trigger before the pass gets to it.
  json first = triggerBox("First", vec(0, 1, 0), vec(3, 2, 3),
                          json::array({{{"type", "PhysTestMakeTrigger"}, {"target", "/Later"}}}));
  json later = staticBox("Later", vec(0, 1, 0), vec(3, 2, 3));
  later["components"].push_back({{"type", "PhysTestProbe"}});
  json scene = crateScene();
  scene[1] = first;
  scene[2]["position"] = vec(0, 1, 0);
  scene[2]["components"][0]["kinematic"] = true;  // stays inside both, pushed by nothing
  scene.push_back(later);
  load(scene);
  while (world.stepCount() == 0) runtime.frame(kFrame);
  EXPECT_TRUE(object("/Later")->find<BoxVolume>()->trigger());
  EXPECT_EQ(object("/Later")->find<PhysTestProbe>()->entries.size(), 1u);
}

TEST_F(TriggerEntry, CodeTurnedCollidersPassThePointerInOrder) {
  // A wheel of four segments, each with a label child, turned past a pointer
  // trigger that sits on a kinematic body; nothing falls, nothing drives.
  json segments = json::array();
  const char* labels[] = {"50", "100", "200", "300"};
  for (int i = 0; i < 4; ++i) {
    float a = static_cast<float>(i) * 1.5707964f;
    segments.push_back({{"name", std::string("Segment") + std::to_string(i)},
                        {"position", vec(4 * std::sin(a), 4 * std::cos(a), 0)},
                        {"components", {{{"type", "BoxVolume"}, {"size", vec(1, 1, 0.5f)}}}},
                        {"children", {{{"name", labels[i]}}}}});
  }
  json ring = {{"name", "Ring"}, {"position", vec(0, 10, 0)}, {"children", segments}};
  json pointer = {{"name", "Pointer"},
                  {"position", vec(0, 14, 0)},
                  {"components",
                   {{{"type", "Body"}, {"kinematic", true}},
                    {{"type", "BoxVolume"}, {"size", vec(0.2f, 0.6f, 0.6f)}, {"trigger", true}},
                    {{"type", "PhysTestProbe"}}}}};
  load(json::array({ring, pointer}));
  SceneObject* ringObj = object("/Ring");
  PhysTestProbe& p = *object("/Pointer")->find<PhysTestProbe>();
  run(0.1f);
  ASSERT_EQ(p.entries.size(), 1u);  // segment 0 starts under the pointer
  EXPECT_EQ(p.entries[0].firstChild, "50");

  // Turning the ring counter-clockwise brings segments 1, 2, 3 and 0 again.
  float angle = 0;
  for (int frame = 0; frame < 240; ++frame) {
    angle += 1.5f;
    ringObj->transform().setLocalEuler({0, 0, angle});
    runtime.frame(kFrame);
  }
  std::vector<std::string> seen;
  for (const auto& e : p.entries) seen.push_back(e.firstChild);
  EXPECT_EQ(seen, (std::vector<std::string>{"50", "100", "200", "300", "50"}));
  EXPECT_EQ(p.entries[1].object, object("/Ring/Segment1"));
}

TEST_F(TriggerEntry, TriggersReportSolidCollidersOnlyAndNotTheirOwnBody) {
  // A cart with a sensor trigger of its own drives through a gate trigger.
  json cartObj = cart("Cart", 3, vec(0, 0, 0));
  cartObj["children"] = {triggerBox("Sensor", vec(0, 0.25f, 2.5f), vec(1, 1, 1), probe())};
  load(json::array({ground(), cartObj, triggerBox("Gate", vec(0, 1, 20), vec(6, 2, 1), probe())}));
  Vehicle& v = vehicle("/Cart");
  PhysTestProbe& sensor = *object("/Cart/Sensor")->find<PhysTestProbe>();
  for (int i = 0; i < 300; ++i) {
    v.throttle = 1;
    runtime.frame(kFrame);
  }
  ASSERT_GT(object("/Cart")->transform().position().z, 30);
  // The sensor dips into the ground and passes the gate: the ground counts,
  // the gate (a trigger) does not, nor does the cart's own box.
  ASSERT_EQ(sensor.entries.size(), 1u);
  EXPECT_EQ(sensor.entries[0].object, object("/Ground"));
  ASSERT_EQ(gate().entries.size(), 1u);
  EXPECT_EQ(gate().entries[0].object, object("/Cart"));
}

}  // namespace
}  // namespace testing
}  // namespace sc

// The physics world looks only at what changed since the last step: every way
// of changing what it holds (a transform written, an object shown or hidden, a
// box switched or its fields written in code or by the driver, a component
// destroyed) is noted, and after each step what it holds agrees with a
// computation from scratch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/driver/DriverPaths.hpp"
#include "engine/physics/PhysicsFixture.hpp"
#include "platform/Services.hpp"

namespace sc::testing {
namespace {

// A block of houses under a moving parent, a trigger on a post, a loose box, a body, and a row
// holding a bench (street furniture: a resting body, asleep and left out of the step's passes).
json town() {
  json block = {{"name", "Block"}, {"position", vec(10, 0, 0)}, {"children", json::array()}};
  json house = staticBox("House", vec(0, 1, 0), vec(2, 2, 2));
  house["children"] = json::array({staticBox("Chimney", vec(0, 1.5f, 0), vec(0.3f, 1, 0.3f))});
  block["children"].push_back(house);
  json post = {{"name", "Post"}, {"position", vec(0, 0, 10)}};
  post["children"] = json::array({triggerBox("Gate", vec(0, 1, 0), vec(3, 2, 1))});
  json crate = staticBox("Crate", vec(-10, 0.5f, 0), vec(1, 1, 1));
  json ball = {
      {"name", "Ball"},
      {"position", vec(0, 3, -10)},
      {"components", {{{"type", "Body"}, {"mass", 2}}, {{"type", "BoxVolume"}, {"size", vec(1, 1, 1)}}}}};
  json bench = {{"name", "Bench"},
                {"position", vec(0, 0.5f, 0)},
                {"components",
                 {{{"type", "Body"}, {"mass", 20}, {"resting", true}},
                  {{"type", "BoxVolume"}, {"size", vec(2, 1, 0.6f)}}}}};
  json row = {{"name", "Row"}, {"position", vec(0, 0, -20)}, {"children", json::array({bench})}};
  return json::array({ground(), block, post, crate, ball, row});
}

class ChangeTracking : public PhysicsFixture {
 protected:
  void SetUp() override {
    services().scenes = &runtime;
    load(town());
    step();
  }
  void TearDown() override { services() = ServiceTable{}; }
  void step() {
    uint64_t before = world.stepCount();
    while (world.stepCount() == before) runtime.frame(kFrame);
  }
  BoxVolume& box(const std::string& path) { return *object(path)->find<BoxVolume>(); }
};

TEST_F(ChangeTracking, EveryWayOfChangingTheWorldIsSeenAtTheNextStep) {
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"a parent moved",
       [&] {
         object("/Block")->transform().setLocalPosition({12, 0, 3});
       }},
      {"a parent turned",
       [&] {
         object("/Block")->transform().setLocalEuler({0, 30, 0});
       }},
      {"a parent scaled",
       [&] {
         object("/Block/House")->transform().setLocalScale({1, 2, 1});
       }},
      {"a child moved in world terms",
       [&] {
         object("/Block/House/Chimney")->transform().setPosition({9, 4, 2});
       }},
      {"a box turned toward a point",
       [&] {
         object("/Crate")->transform().lookAt({0, 0, 0});
       }},
      {"a box grown",
       [&] {
         box("/Crate").setSize({2, 1, 3});
       }},
      {"a box's centre moved",
       [&] {
         box("/Crate").setCenter({0, 1, 0});
       }},
      {"a box made a trigger", [&] { box("/Crate").setTrigger(true); }},
      {"a trigger made solid", [&] { box("/Post/Gate").setTrigger(false); }},
      {"a box switched off", [&] { box("/Block/House").setEnabled(false); }},
      {"a box switched on", [&] { box("/Block/House").setEnabled(true); }},
      {"a parent hidden", [&] { object("/Block")->hide(); }},
      {"a parent shown", [&] { object("/Block")->show(); }},
      {"a box written by the driver", [&] { writePath("BoxVolume@(/Crate).size", "[1, 4, 1]"); }},
      {"a box made a trigger by the driver", [&] { writePath("BoxVolume@(/Post/Gate).trigger", "true"); }},
      {"a position written by the driver", [&] { writePath("(/Post).position", "[3, 0, 12]"); }},
      {"a box destroyed", [&] { box("/Block/House/Chimney").destroy(); }},
      // The bench has stood asleep since the load: each of these reaches it all the same.
      {"an asleep body's parent moved",
       [&] {
         object("/Row")->transform().setLocalPosition({4, 0, -20});
       }},
      {"an asleep body turned", [&] { object("/Row/Bench")->transform().setLocalEuler({0, 40, 0}); }},
      {"an asleep body moved by the driver", [&] { writePath("(/Row/Bench).position", "[6, 0.5, -22]"); }},
      {"an asleep body's box switched off", [&] { box("/Row/Bench").setEnabled(false); }},
      {"an asleep body's box switched on", [&] { box("/Row/Bench").setEnabled(true); }},
      {"an asleep body's parent hidden", [&] { object("/Row")->hide(); }},
      {"an asleep body's parent shown", [&] { object("/Row")->show(); }},
      {"an asleep body's box grown", [&] { box("/Row/Bench").setSize({3, 1, 0.6f}); }},
  };
  std::string why;
  ASSERT_TRUE(world.trackingAgrees(why)) << "after the load: " << why;
  for (const auto& [what, change] : changes) {
    change();
    step();
    EXPECT_TRUE(world.trackingAgrees(why)) << what << ": " << why;
    step();
    EXPECT_TRUE(world.trackingAgrees(why)) << what << ", a step later: " << why;
  }
}

// The check itself sees a change that was not noted: the engine's raw setters note nothing.
TEST_F(ChangeTracking, AChangeNotNotedIsCaught) {
  SceneObject* crate = object("/Crate");
  crate->setActiveSelfRaw(false);
  crate->setActiveInHierarchyRaw(false);
  step();
  std::string why;
  EXPECT_FALSE(world.trackingAgrees(why));
  EXPECT_NE(why.find("/Crate"), std::string::npos) << why;
}

// What the world watches (objects with colliders and their ancestors) is noted once per take, in
// the order it first changed; the rest of the scene is not noted at all.
TEST_F(ChangeTracking, WatchedObjectsAreNotedOnceEachInTheOrderTheyChanged) {
  runtime.scene()->createObject("Bird", nullptr)->transform().setLocalPosition({1, 2, 3});
  SceneObject* crate = object("/Crate");
  SceneObject* post = object("/Post");
  crate->transform().setLocalPosition({-9, 0.5f, 0});
  post->hide();
  crate->transform().setLocalEuler({0, 10, 0});
  std::vector<SceneObject*> noted;
  runtime.scene()->takeChanged(noted);
  EXPECT_EQ(noted, (std::vector<SceneObject*>{crate, post, object("/Post/Gate")}))
      << "the gate is hidden with its post";
  runtime.scene()->takeChanged(noted);
  EXPECT_TRUE(noted.empty());
}

}  // namespace
}  // namespace sc::testing

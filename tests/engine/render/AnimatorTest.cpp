// Animation styles driven by the controllers' parameters.
#include "engine/render/Animator.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.hpp"
#include "platform/AnimationController.hpp"
#include "platform/Services.hpp"

namespace sc {
namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  // The global service table gets this fixture's runtime as both its time and its scenes entry.
  AnimatorTest() : rt("/nonexistent") {
    services().time = &rt;
    services().scenes = &rt;
  }
  // The table holds pointers to rt, so it is emptied before rt is destroyed.
  ~AnimatorTest() override { services() = ServiceTable{}; }

  // Splices the style name into a small scene and attaches the animator once that scene is loaded.
  // The controller returned is found in the scene, so the caller does not own it.
  AnimationController* load(const std::string& style) {
    rt.loadFromText("Anim", R"({"objects": [{"name": "Figure",
      "components": [{"type": "AnimationController", "style": ")" +
                                style + R"("}],
      "children": [{"name": "LegFront"}, {"name": "LegBack"}, {"name": "Head"}]}]})");
    animator.attach(rt.scene());
    return rt.findPath("/Figure")->find<AnimationController>();
  }
  // Runs the animation for `seconds` and says whether the figure's pose moved meanwhile.
  bool moves(float seconds, const std::string& path = "/Figure") {
    const SceneObject* o = rt.findPath(path);
    bool moved = false;
    Pose first;
    bool haveFirst = false;
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      animator.update(1.0f / 60);
      const Pose* p = animator.pose(o);
      // An object without a pose counts as standing in the default one, so having none throughout
      // means no movement.
      Pose now = p ? *p : Pose{};
      // The reference is taken after the first update, so a jump made by that update, such as
      // dropping the pose of a controller just disabled, does not count as movement.
      if (!haveFirst) {
        first = now;
        haveFirst = true;
      }
      if (glm::length(now.offset - first.offset) > 1e-3f ||
          std::fabs(glm::dot(now.rotation, first.rotation)) < 0.9999f ||
          glm::length(now.scale - first.scale) > 1e-3f)
        moved = true;
    }
    return moved;
  }
  Runtime rt;
  Animator animator;
};

TEST_F(AnimatorTest, AnimalsGallopWhileRunIsSetAndForAWhileAfterTheRunTrigger) {
  AnimationController* c = load("deer");
  c->setFlag("idle", true);
  EXPECT_FALSE(moves(1, "/Figure/LegFront")) << "idle animals keep their legs still";
  c->setFlag("run", true);
  EXPECT_TRUE(moves(1, "/Figure/LegFront"));
  // The flag is cleared first, so that movement from here on can only come from the trigger.
  c->setFlag("run", false);
  c->setTrigger("Run");
  EXPECT_TRUE(moves(1, "/Figure/LegFront"));
  EXPECT_EQ(c->triggerCount("Run"), 0) << "the trigger is consumed";
  animator.update(1);  // the burst ends
  EXPECT_FALSE(moves(1, "/Figure/LegFront"));
}

TEST_F(AnimatorTest, TheChildStandsUntilItsIdleFlagSendsItWalking) {
  AnimationController* c = load("kid");
  EXPECT_FALSE(moves(1, "/Figure/LegFront"));
  c->setFlag("Idle", true);
  EXPECT_TRUE(moves(1, "/Figure/LegFront"));
  EXPECT_TRUE(moves(1, "/Figure/LegBack"));
}

TEST_F(AnimatorTest, ADisabledControllerStops) {
  struct Case {
    const char* style;
    bool keepsPose;  // the wheels stay at the angle they reached
  } cases[] = {{"walk", false}, {"pulse", false}, {"bob", false}, {"spin", true}, {"turn", true}};
  for (auto& k : cases) {
    SCOPED_TRACE(k.style);
    AnimationController* c = load(k.style);
    EXPECT_TRUE(moves(0.7f));
    float phase = c->phase;
    c->setEnabled(false);
    EXPECT_FALSE(moves(1));
    EXPECT_EQ(c->phase, phase);
    EXPECT_EQ(animator.pose(rt.findPath("/Figure")) != nullptr, k.keepsPose);
  }
}

TEST_F(AnimatorTest, RateSpeedsTheClockAndUnknownStylesAreReportedOnce) {
  AnimationController* c = load("spin");
  c->rate = 2;
  animator.update(0.5f);
  // Half a second at rate 2 advances the phase by 0.5 * 2 = 1.
  EXPECT_FLOAT_EQ(c->phase, 1.0f);
  load("moonwalk");
  animator.update(0.1f);
  animator.update(0.1f);
  // Two updates met the unknown style, yet it is listed once; taking the list also empties it.
  EXPECT_EQ(animator.takeUnknown(), std::vector<std::string>{"moonwalk"});
  EXPECT_TRUE(animator.takeUnknown().empty());
}

}  // namespace
}  // namespace sc

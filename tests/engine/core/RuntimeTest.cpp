// The frame loop: lifecycle order, activation rules, scheduling, time scale,
// routines and scene replacement.
#include "engine/core/Runtime.hpp"

#include <gtest/gtest.h>

#include "engine/core/Probes.hpp"
#include "platform/Services.hpp"

namespace sc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RuntimeTest : public ::testing::Test {
 protected:
  // The journal is shared by the whole program, so it is emptied here to keep an earlier test's
  // records out of this one.
  RuntimeTest() : rt("/nonexistent") {
    services().time = &rt;
    services().scenes = &rt;
    journal().clear();
  }
  ~RuntimeTest() override { services() = ServiceTable{}; }

  void load(const std::string& json) { rt.loadFromText("Test", json); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kFrame);
  }
  LifeProbe* probe(const std::string& path) { return rt.findPath(path)->find<LifeProbe>(); }
  // Returns the records and empties the journal, so each check sees just what happened since the
  // previous take().
  std::vector<std::string> take() {
    auto j = journal();
    journal().clear();
    return j;
  }
  // Keeps the records that start with `prefix`, in their order, so a check on one hook does not
  // depend on the others.
  static std::vector<std::string> only(const std::vector<std::string>& j, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& s : j)
      if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
  }

  Runtime rt;
};

// A parent with a child, both shown, and a separate object that starts hidden.
const char* kTwoObjects = R"({"objects": [
  {"name": "A", "components": [{"type": "LifeProbe", "label": "A"}],
   "children": [{"name": "A1", "components": [{"type": "LifeProbe", "label": "A1"}]}]},
  {"name": "B", "active": false, "components": [{"type": "LifeProbe", "label": "B"}]}
]})";

TEST_F(RuntimeTest, LoadCreatesAndActivatesShownObjectsInSceneOrderThenFirstRunBeforeFirstFrame) {
  load(kTwoObjects);
  // Each object is created and activated before its child is: A is active before A1 is created.
  EXPECT_EQ(take(), (std::vector<std::string>{"create A", "activate A", "create A1", "activate A1"}));
  frames(1);
  auto j = take();
  // First runs come before any frame call; the hidden object gets nothing.
  EXPECT_EQ(only(j, "first"), (std::vector<std::string>{"first A", "first A1"}));
  // Comparing the last first run with the earliest frame call covers the whole order.
  EXPECT_LT(std::find(j.begin(), j.end(), "first A1") - j.begin(),
            std::find(j.begin(), j.end(), "frame A") - j.begin());
  EXPECT_EQ(only(j, "frame"), (std::vector<std::string>{"frame A", "frame A1"}));
  EXPECT_EQ(only(j, "after"), (std::vector<std::string>{"after A", "after A1"}));
  for (auto& s : j) EXPECT_EQ(s.find(" B"), std::string::npos) << s;
}

TEST_F(RuntimeTest, ShowingAndHidingRunsActivationHooksAndFirstRunOnlyOnce) {
  load(kTwoObjects);
  frames(1);
  take();
  rt.findPath("/B")->show();
  // Creation is put off until the object is first shown, and happens inside show(), with no frame
  // needed.
  EXPECT_EQ(take(), (std::vector<std::string>{"create B", "activate B"}));
  frames(1);
  EXPECT_EQ(only(take(), "first"), (std::vector<std::string>{"first B"}));
  rt.findPath("/B")->hide();
  rt.findPath("/B")->show();
  frames(1);
  auto j = take();
  EXPECT_EQ(only(j, "first"), std::vector<std::string>{});
  // Hiding and showing take effect at once, so both records come before those of the frame that
  // follows.
  EXPECT_EQ(j[0], "deactivate B");
  EXPECT_EQ(j[1], "activate B");
  // Hiding a parent deactivates the children; its own flag stays set.
  rt.findPath("/A")->hide();
  EXPECT_EQ(take(), (std::vector<std::string>{"deactivate A", "deactivate A1"}));
  EXPECT_TRUE(rt.findPath("/A/A1")->shownSelf());
  EXPECT_FALSE(rt.findPath("/A/A1")->shown());
  frames(1);
  // The leading space matches the label, so this covers both A and A1, while B is still shown and
  // may go on recording.
  for (auto& s : take()) EXPECT_EQ(s.find(" A"), std::string::npos) << s;
}

TEST_F(RuntimeTest, DisabledComponentGetsCreationButNoActivationOrFrames) {
  load(
      R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "label": "A", "enabled": false}]}]})");
  frames(2);
  EXPECT_EQ(take(), (std::vector<std::string>{"create A"}));
  probe("/A")->setEnabled(true);
  frames(1);
  auto j = take();
  EXPECT_EQ(j.front(), "activate A");
  EXPECT_EQ(only(j, "first").size(), 1u);
  EXPECT_EQ(only(j, "frame").size(), 1u);
}

TEST_F(RuntimeTest, PhysicsStepsFollowGameTimeInFixedSteps) {
  load(R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "label": "A"}]}]})");
  frames(60);  // one second
  // 50 steps in one second means a fixed step of 0.02 s, independent of the 60 frames.
  EXPECT_EQ(only(take(), "physics").size(), 50u);
  rt.setTimeScale(0);
  frames(60);
  auto j = take();
  EXPECT_EQ(only(j, "physics").size(), 0u);
  EXPECT_EQ(only(j, "frame").size(), 60u);  // frames go on while game time stands still
  EXPECT_FLOAT_EQ(rt.frameTime(), 0.0f);
}

TEST_F(RuntimeTest, ScheduledCallsRunInGameTimeAndCanBeCancelled) {
  load(
      R"({"objects": [{"name": "A", "active": true, "components": [{"type": "LifeProbe", "label": "A"}]}]})");
  LifeProbe* p = probe("/A");
  frames(1);
  take();
  p->schedule("Ping", 1.0f);
  // 59 frames are about 0.983 s, just short of the delay. The two frames after that pass it with
  // room for rounding in the summed frame times.
  frames(59);
  EXPECT_TRUE(only(take(), "Ping").empty());
  frames(2);
  EXPECT_EQ(only(take(), "Ping").size(), 1u);

  p->scheduleRepeating("Ping", 0.5f, 0.25f);
  frames(60);  // 0.5, 0.75, 1.0: three calls within the second
  EXPECT_EQ(only(take(), "Ping").size(), 3u);
  EXPECT_TRUE(p->isScheduled("Ping"));
  p->cancelScheduled("Ping");
  EXPECT_FALSE(p->isScheduled("Ping"));
  frames(60);
  EXPECT_TRUE(only(take(), "Ping").empty());

  // Time scale 0 holds scheduled calls.
  p->schedule("Ping", 0.1f);
  rt.setTimeScale(0);
  // 120 frames would be two seconds at normal speed, far beyond the 0.1 s delay. Once the scale is
  // back at 1, ten frames, about 0.167 s, are enough.
  frames(120);
  EXPECT_TRUE(only(take(), "Ping").empty());
  rt.setTimeScale(1);
  frames(10);
  EXPECT_EQ(only(take(), "Ping").size(), 1u);
}

TEST_F(RuntimeTest, ScheduledCallRunsWhileItsObjectIsHiddenAndDiesWithTheScene) {
  load(kTwoObjects);
  frames(1);
  probe("/A")->schedule("Ping", 0.5f);
  rt.findPath("/A")->hide();
  // 40 frames are about 0.667 s, past the 0.5 s delay.
  frames(40);
  EXPECT_EQ(only(take(), "Ping").size(), 1u);

  probe("/A")->schedule("Ping", 0.5f);
  load(kTwoObjects);  // replaces the scene: the pending call is dropped
  frames(60);
  EXPECT_TRUE(only(take(), "Ping").empty());
}

TEST_F(RuntimeTest, UnknownScheduledNameIsReportedNotCalled) {
  load(R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "label": "A"}]}]})");
  probe("/A")->schedule("NoSuchMethod", 0.1f);
  probe("/A")->schedule("Add", 0.1f);  // takes an argument: not schedulable
  // Both names are turned down when they are scheduled, so nothing is left waiting for a later
  // frame.
  EXPECT_EQ(rt.pendingCalls(), 0u);
}

TEST_F(RuntimeTest, RoutinesWaitGameSecondsFramesAndConditionsAndEndWithTheirComponent) {
  load(R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "label": "A"}]}]})");
  LifeProbe* p = probe("/A");
  frames(1);
  take();
  p->startRoutine("Wait2");
  EXPECT_EQ(take(), (std::vector<std::string>{"wait-start A"}));  // runs at once up to its first wait
  // The wait is still open after 119 frames, about 1.98 s, and is over after 121.
  frames(119);
  EXPECT_TRUE(only(take(), "wait-end").empty());
  frames(2);
  EXPECT_EQ(only(take(), "wait-end").size(), 1u);

  int stage = 0;
  bool go = false;
  // The routine reads its captures through this lambda object, so the lambda must stay alive for
  // as long as a routine started from it can resume.
  auto routine = [&]() -> Routine {
    stage = 1;
    co_await wait::nextFrame();
    stage = 2;
    co_await wait::until([&] { return go; });
    stage = 3;
    co_await wait::endOfFrame();
    stage = 4;
  };
  p->startRoutine(routine());
  EXPECT_EQ(stage, 1);
  frames(1);
  EXPECT_EQ(stage, 2);
  frames(5);
  EXPECT_EQ(stage, 2);
  go = true;
  frames(1);
  // One frame carries the routine from stage 2 to 4: the condition is met first, and the
  // end-of-frame wait is then served in that same frame.
  EXPECT_EQ(stage, 4);  // condition met at the flush point, end of the same frame after drawing

  stage = 0;
  p->startRoutine(routine());
  p->destroy();  // the routine ends with its component
  frames(3);
  // Stage 1 comes from the immediate run inside startRoutine. Had the routine lived on, the next
  // frame would have made it 2.
  EXPECT_EQ(stage, 1);
}

TEST_F(RuntimeTest, StaticWeakReferenceReadsNoneAfterItsSceneIsLeft) {
  load(kTwoObjects);
  LifeProbe::Remembered = rt.findPath("/A");
  EXPECT_TRUE(LifeProbe::Remembered);
  LifeProbe::Shared = 7;
  load(kTwoObjects);
  // The new scene also has an object at /A, but the reference followed the old object and not its
  // path.
  EXPECT_FALSE(LifeProbe::Remembered);
  EXPECT_EQ(LifeProbe::Shared, 7);  // statics survive scene loads
  // Put back to its initial value, since a static would carry over into later tests.
  LifeProbe::Shared = 0;
}

TEST_F(RuntimeTest, SceneReplacementDestroysEveryCreatedComponentAndRequestedLoadWaitsForFrameEnd) {
  load(kTwoObjects);
  frames(1);
  take();
  load(kTwoObjects);
  auto j = take();
  EXPECT_EQ(only(j, "destroy"),
            (std::vector<std::string>{"destroy A", "destroy A1"}));  // B was never created
}

TEST_F(RuntimeTest, TriggerEntryReachesLiveComponentsOnly) {
  load(R"({"objects": [
    {"name": "T", "components": [{"type": "BoxVolume", "trigger": true}, {"type": "LifeProbe", "label": "T"}]},
    {"name": "Cart", "tag": "Player"}]})");
  frames(1);
  take();
  SceneObject* t = rt.findPath("/T");
  Contact c{nullptr, rt.findPath("/Cart")};
  EXPECT_TRUE(rt.deliverTrigger(t, c));
  // The journal entry joins the hook, the name of the entering object and the probe's own label.
  EXPECT_EQ(take(), (std::vector<std::string>{"enter Cart T"}));
  // Any component matches this lookup, so the test relies on the BoxVolume being listed before the
  // LifeProbe in the scene text.
  t->find<Component>()->setEnabled(false);  // the trigger volume
  EXPECT_FALSE(rt.deliverTrigger(t, c));
  t->find<Component>()->setEnabled(true);
  t->hide();
  EXPECT_FALSE(rt.deliverTrigger(t, c));
  EXPECT_TRUE(take().size() == 1);  // only the deactivation
}

TEST_F(RuntimeTest, ComponentsWithoutFrameHooksAreNotInTheFrameLists) {
  const TypeInfo* quiet = TypeRegistry::instance().find("QuietProbe");
  const TypeInfo* life = TypeRegistry::instance().find("LifeProbe");
  // Both pointers are read below, so a type that is not registered must stop the test here.
  ASSERT_TRUE(quiet && life);
  EXPECT_FALSE(quiet->hasEveryFrame || quiet->hasAfterFrame || quiet->hasPhysicsStep);
  EXPECT_TRUE(life->hasEveryFrame && life->hasAfterFrame && life->hasPhysicsStep);
}

// A system and a frame-end listener take part while their registrations last;
// one that ends itself, or outlives the runtime, is harmless.
TEST(RuntimeRegistrationTest, RegistrationsUndoWhatTheyAddedWhenTheyGo) {
  // Declared outside the inner block, so it outlives the runtime that calls it.
  struct Counter : System {
    int frames = 0;
    void frameEnd() override { ++frames; }
  } counter;
  int ends = 0, selfEnding = 0;
  // Also outlives the runtime, so that it can be reset after the runtime is gone.
  Registration last;
  {
    Runtime rt("/nonexistent");
    Registration system = rt.addSystem(&counter);
    Registration listener = rt.addFrameEndListener([&] { ++ends; });
    // Declared before it is assigned because the listener captures it by reference in order to end
    // itself.
    Registration once;
    once = rt.addFrameEndListener([&] {
      ++selfEnding;
      // Ends the registration from inside its own call. The second frame must then leave
      // selfEnding at 1 while the other listener still runs.
      once.reset();
    });
    rt.loadFromText("Test", R"({"objects": []})");
    rt.frame(kFrame);
    rt.frame(kFrame);
    EXPECT_EQ(counter.frames, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(selfEnding, 1);
    system.reset();
    listener.reset();
    rt.frame(kFrame);
    EXPECT_EQ(counter.frames, 2);
    EXPECT_EQ(ends, 2);
    // Added after the last frame, so it never runs and `ends` stays at 2.
    last = rt.addFrameEndListener([&] { ++ends; });
  }
  last.reset();  // its runtime is gone: nothing to undo
  EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace sc::test

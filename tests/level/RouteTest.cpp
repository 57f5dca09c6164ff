// The delivery route: checkpoints in turn, the arrow and the sign, the
// hand-over at the delivery point, and the chained on-foot deliveries.
#include "level/PointCollection.hpp"

#include <cmath>

#include "level/LevelManager.hpp"
#include "level/PointCollission.hpp"
#include "level/SantaControl.hpp"
#include "level/SantaPosition.hpp"
#include "level/TriggerPathComplete.hpp"
#include "platform/AnimationController.hpp"
#include "platform/Asset.hpp"
#include "platform/Body.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/LineStrip.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

// Plays delivery routes by sending trigger entries to checkpoints and reading what is shown, where
// the arrow points and what is paid. RouteTest uses this small scene, HandOverTest the level scene
// with its route already driven, and TriggerPathTest a scene generated for each member of the
// on-foot chain. The route's progress is kept in the static Index and ArrowRotationTarget of
// PointCollection, which a checkpoint entry moves on. Entries act at once, but the arrow and the
// line follow in the next frame, so the tests run a frame before reading them.
const char* kRouteScene = R"({
  "assets": {"materials": {"Sign": {"color": [1, 1, 1]}}},
  "objects": [
    {"name": "Route", "components": [{"type": "PointCollection", "Points": ["./CP0", "./Group/CP1", "./CP2"], "Sign1": "Sign"}],
     "children": [
       {"name": "CP0", "position": [0, 0, 10], "components": [{"type": "BoxVolume", "trigger": true}, {"type": "PointCollission"}]},
       {"name": "Group", "children": [
         {"name": "CP1", "position": [10, 0, 10], "components": [{"type": "BoxVolume", "trigger": true}, {"type": "PointCollission"}]}]},
       {"name": "CP2", "position": [10, 0, 0], "components": [{"type": "BoxVolume", "trigger": true}, {"type": "PointCollission"}]}]},
    {"name": "Arrow", "components": [{"type": "ArrowRotation"}]},
    {"name": "Link", "components": [{"type": "Line", "endObject1": "/Car", "endObject2": "/Route/CP2", "line": "/Link"},
                                    {"type": "LineStrip"}]},
    {"name": "Car", "tag": "Player", "position": [1, 2, 3], "components": [{"type": "BoxVolume"}]},
    {"name": "Rock", "components": [{"type": "BoxVolume"}]}
  ]})";

class RouteTest : public GameRigTest {
 protected:
  // CP1 sits under a group of its own, so the route has to work from its list of points and not
  // from the order of its children.
  std::vector<bool> cpShown() {
    return {shown("/Route/CP0"), shown("/Route/Group/CP1"), shown("/Route/CP2")};
  }
  // The target is held through a handle, and get() gives null both at the end of a route and after
  // the target's scene is gone.
  SceneObject* target() { return PointCollection::ArrowRotationTarget.get(); }
  Vec3 arrowForward() { return at("/Arrow")->transform().forward(); }
};

TEST_F(RouteTest, CheckpointsFollowOneAnotherAndTheArrowPointsAtTheCurrentOne) {
  PointCollection::Index = 7;  // left over from an earlier route
  loadText(kRouteScene);
  frames(1);
  EXPECT_EQ(PointCollection::Index, 0);
  EXPECT_EQ(target(), at("/Route/CP0"));
  EXPECT_EQ(cpShown(), (std::vector<bool>{true, false, false}));
  // The arrow stands at the origin, so CP0 at (0, 0, 10) lies straight along z. The dot product of
  // two unit vectors is 1 when they point the same way.
  EXPECT_NEAR(glm::dot(arrowForward(), Vec3(0, 0, 1)), 1, 1e-4);

  // The result of enter tells whether the trigger was delivered, not whether it had an effect:
  // Rock reaches the checkpoint but lacks the Player tag.
  EXPECT_TRUE(enter("/Route/CP0", "/Rock"));  // delivered but ignored
  EXPECT_EQ(cpShown(), (std::vector<bool>{true, false, false}));

  EXPECT_TRUE(enter("/Route/CP0", "/Car"));
  EXPECT_EQ(cpShown(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(PointCollection::Index, 1);
  // The checkpoint that was entered holds the index of its successor afterwards, not its own.
  EXPECT_EQ(comp<PointCollission>("/Route/CP0")->index, 1);
  EXPECT_EQ(target(), at("/Route/Group/CP1"));
  frames(1);
  EXPECT_NEAR(glm::dot(arrowForward(), glm::normalize(Vec3(10, 0, 10))), 1, 1e-4);

  // A hidden checkpoint cannot be entered.
  EXPECT_FALSE(enter("/Route/CP2", "/Car"));
  EXPECT_TRUE(enter("/Route/Group/CP1", "/Car"));
  EXPECT_EQ(cpShown(), (std::vector<bool>{false, false, true}));
  frames(1);
  Vec3 last = arrowForward();
  EXPECT_TRUE(enter("/Route/CP2", "/Car"));
  EXPECT_EQ(cpShown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(target(), nullptr);
  // Index stays on the last checkpoint, 2, and does not run past the end of the list; the empty
  // target is what marks the route as done.
  EXPECT_EQ(PointCollection::Index, 2);
  // Seen from the new place, each checkpoint lies in another direction, so an arrow that still
  // aimed at one would turn.
  at("/Arrow")->transform().setPosition({50, 0, 50});
  frames(1);
  EXPECT_NEAR(glm::dot(arrowForward(), last), 1, 1e-5);  // keeps its last direction
}

// The single checkpoint is first and last at once, so its entry has to end the route without
// looking for a successor.
TEST_F(RouteTest, RouteOfOneCheckpointFinishesOnItsFirstEntry) {
  loadText(R"({"objects": [
    {"name": "Route", "components": [{"type": "PointCollection", "Points": ["./CP0"]}],
     "children": [{"name": "CP0", "components": [{"type": "BoxVolume", "trigger": true}, {"type": "PointCollission"}]}]},
    {"name": "Car", "tag": "Player"}]})");
  frames(1);
  EXPECT_TRUE(enter("/Route/CP0", "/Car"));
  EXPECT_FALSE(shown("/Route/CP0"));
  EXPECT_EQ(target(), nullptr);
}

TEST_F(RouteTest, TargetReadsAsNoneOnceItsSceneIsLeft) {
  loadText(kRouteScene);
  frames(1);
  ASSERT_NE(target(), nullptr);
  loadText(R"({"objects": []})");
  EXPECT_EQ(target(), nullptr);
}

TEST_F(RouteTest, SignScrollsFiveUnitsASecondAndJumpsBackPastMinusHundred) {
  loadText(kRouteScene);
  frames(1);
  auto* route = comp<PointCollection>("/Route");
  Material* sign = route->Sign1;
  // Five units a second at 0.1 a call means 50 calls a second; the tolerance leaves room for one
  // call more or less.
  run(1);
  EXPECT_NEAR(route->ofset1, -5.0f, 0.15f);
  EXPECT_FLOAT_EQ(sign->mainTextureOffset().x, route->ofset1);
  EXPECT_FLOAT_EQ(sign->mainTextureOffset().y, 0);

  route->ofset1 = 0;
  std::vector<float> seen;
  // Calling the step by hand from 0 takes about 1000 calls to reach -100. The bound of 1100 ends
  // the loop even if the jump back to 1 never comes.
  for (int i = 0; i < 1100 && (seen.empty() || seen.back() != 1.0f); ++i) {
    route->offsettaling();
    seen.push_back(route->ofset1);
  }
  ASSERT_GE(seen.size(), 3u);
  EXPECT_NEAR(seen[0], -0.1f, 1e-6);
  EXPECT_NEAR(seen[1], -0.2f, 1e-6);
  ASSERT_EQ(seen.back(), 1.0f);
  float beforeJump = seen[seen.size() - 2];
  EXPECT_LT(beforeJump, -100.0f);
  // The offset may stand at -100 or just above without a jump. The call that takes it below still
  // stores that value, and the call after it jumps.
  EXPECT_GE(seen[seen.size() - 3], -100.0f);
  EXPECT_EQ(sign->mainTextureOffset(), Vec2(1, 0));
}

TEST_F(RouteTest, LineFollowsItsTwoEnds) {
  loadText(kRouteScene);
  frames(1);
  at("/Car")->transform().setPosition({4, 5, 6});
  frames(1);
  auto* line = comp<LineStrip>("/Link");
  EXPECT_EQ(line->point(0), Vec3(4, 5, 6));
  // CP2 is hidden at this point of the route, and the line still ends at its position.
  EXPECT_EQ(line->point(1), Vec3(10, 0, 0));
}

// The hand-over in the level scene, Delivery level 1 with cart 3.
class HandOverTest : public GameRigTest {
 protected:
  // Takes the level up to the last step before the delivery: the call is answered, the three
  // checkpoints are entered in order and the cart is put on the delivery point. A checkpoint can
  // be entered only while it is shown, so the order matters.
  void SetUp() override {
    startLevel(1, 1, 3);
    run(6.1);
    LevelManager::Instance->RecieveCall();
    // Objects shown take their first run in the next frame, before any trigger entry.
    for (auto* cp : {"/DeliveryRoute1/CP0", "/DeliveryRoute1/CP1", "/DeliveryRoute1/CP2"}) {
      frames(1);
      ASSERT_TRUE(enterByCart(cp));
    }
    frames(1);
    cart = at("/Carts/Cart3");
    // The cart has driven to the delivery point.
    cart->transform().setPosition(at("/DeliveryRoute1/Delivery")->transform().position());
  }
  LevelManager& lm() { return *LevelManager::Instance; }
  AnimationController& kid() { return *comp<AnimationController>("/DeliveryRoute1/Kid"); }
  // Measured to the cart and not to the delivery trigger, since the child walks up to the cart and
  // stops within 3 units of it.
  float kidDistance() {
    return glm::length(kid().object()->transform().position() - cart->transform().position());
  }
  SceneObject* cart = nullptr;
};

// Two things follow the entry independently: a two-second timer that completes the level, and the
// child's walk, whose end brings the background sound back. Here the timer comes first.
TEST_F(HandOverTest, FarChildCompletesTheLevelAfterTwoSecondsAndKeepsWalking) {
  ASSERT_GT(kidDistance(), 5.0f);
  EXPECT_TRUE(enter("/DeliveryRoute1/Delivery", "/Canvas"));  // untagged: ignored
  EXPECT_FALSE(kid().flag("Idle"));
  EXPECT_TRUE(comp<BoxVolume>("/DeliveryRoute1/Delivery")->enabled());
  ASSERT_TRUE(enterByCart("/DeliveryRoute1/Delivery"));
  EXPECT_TRUE(kid().flag("Idle"));
  // Switching off its own box is what keeps the trigger from being delivered a second time.
  EXPECT_FALSE(comp<BoxVolume>("/DeliveryRoute1/Delivery")->enabled());
  EXPECT_FLOAT_EQ(cart->find<Body>()->linearDrag, 10.0f);
  EXPECT_TRUE(lm().JingleBell->shown());
  EXPECT_FALSE(lm().BgSound->shown());
  // A second entry is not delivered.
  EXPECT_FALSE(enterByCart("/DeliveryRoute1/Delivery"));

  double completed = runUntil([&] { return lm().Complete_Panel->shown(); }, 5);
  EXPECT_NEAR(completed, 2.0, 0.02);
  // 780 is the level 1 pay: 550 for the level and 230 for the time.
  EXPECT_EQ(stored("TotalSP"), 780);
  EXPECT_GT(kidDistance(), 3.0f);
  EXPECT_TRUE(lm().JingleBell->shown());
  double arrived = runUntil([&] { return lm().BgSound->shown(); }, 20);
  ASSERT_GT(arrived, 0);
  EXPECT_LT(kidDistance(), 3.0f);
  EXPECT_FALSE(kid().flag("Idle"));
  EXPECT_FALSE(lm().JingleBell->shown());
  // The child's arrival must not pay again after the timer already has, and the repeating walk
  // must have stopped.
  run(1);
  EXPECT_EQ(stored("TotalSP"), 780);
  EXPECT_FALSE(comp<TriggerPathComplete>("/DeliveryRoute1/Delivery")->isScheduled("walkboy"));
}

TEST_F(HandOverTest, NearChildCompletesTheLevelJustAfterItArrives) {
  Vec3 c = cart->transform().position();
  kid().object()->transform().setPosition(c + Vec3(4, 0, 0));
  ASSERT_TRUE(enterByCart("/DeliveryRoute1/Delivery"));
  double arrived = runUntil([&] { return lm().BgSound->shown(); }, 5);
  EXPECT_GT(arrived, 1.0);
  EXPECT_LT(arrived, 1.5);
  EXPECT_FALSE(lm().Complete_Panel->shown());
  frames(1);
  EXPECT_TRUE(lm().Complete_Panel->shown());
  EXPECT_EQ(analytics.count("DeliveryLevelComplete 1"), 1);
  // This runs past the two-second mark, where the timer would complete the level again if the
  // arrival had not settled it.
  run(2);
  EXPECT_EQ(analytics.count("DeliveryLevelComplete 1"), 1);
  EXPECT_EQ(stored("TotalSP"), 780);
}

// The chained on-foot deliveries: member n (2-10) with its own and next level objects.
std::string chainScene(int n) {
  // The chain is a ring: member 10 hands over to level 1. The names of the own and next fields
  // depend on the member, for example Level4 and Level5 for member 4.
  int next = n == 10 ? 1 : n + 1;
  std::string own = "Level" + std::to_string(n), nxt = "Level" + std::to_string(next);
  return R"({"objects": [
    {"name": "Trigger", "components": [{"type": "BoxVolume", "trigger": true}, {"type": "TriggerPath)" +
         std::to_string(n) + R"(", "Clock": "/Clock", "Arrow": "/Arrow", "Sweep": "/Sweep", "Boy": "/Boy",
      "Station": "/Station", "LevelPointCollisiion": "/Point", "Santa": "/Santa", "Gift": "/Gift",
      "WellPlayed": "/WellPlayed", ")" +
         own + R"(": "/Own", ")" + nxt + R"(": "/Next"}]},
    {"name": "Clock"}, {"name": "Arrow"}, {"name": "Sweep"}, {"name": "Boy"}, {"name": "Station"}, {"name": "Point"},
    {"name": "Santa", "components": [{"type": "SantaControl"}]}, {"name": "Gift", "active": false},
    {"name": "WellPlayed", "active": false}, {"name": "Own"},
    {"name": "Next", "active": false, "components": [{"type": "SantaPosition"}]},
    {"name": "Walker", "tag": "Player"}, {"name": "Other"}]})";
}

class TriggerPathTest : public GameRigTest {
 protected:
  // Paths come back in the order they were asked for, so the expected lists below have to keep
  // that order.
  std::vector<std::string> shownOf(std::initializer_list<const char*> paths) {
    std::vector<std::string> out;
    for (auto* p : paths)
      if (shown(p)) out.push_back(p);
    return out;
  }
};

// The delivery runs in two steps after the entry. At 4 s the gift and the level's props give way
// to the praise, and at 8 s play passes to the next level object and Santa can be steered again.
// The runs end at 3.9, 4.1, 7.9 and 8.1 s, just before and after each step.
TEST_F(TriggerPathTest, TenthDeliveryShowsTheFirstLevelAgainAfterEightSecondsWithItsPlacementOff) {
  loadText(chainScene(10));
  frames(1);
  EXPECT_TRUE(enter("/Trigger", "/Other"));
  EXPECT_FALSE(shown("/Gift"));
  ASSERT_TRUE(enter("/Trigger", "/Walker"));
  // The placement is switched off at the entry, while its object is still hidden, so it is already
  // off when the object appears at 8 s.
  EXPECT_FALSE(comp<SantaPosition>("/Next")->enabled());
  EXPECT_FALSE(comp<BoxVolume>("/Trigger")->enabled());
  EXPECT_TRUE(shown("/Gift"));
  EXPECT_FALSE(comp<SantaControl>("/Santa")->enabled());
  EXPECT_FALSE(enter("/Trigger", "/Walker"));

  run(3.9);
  EXPECT_TRUE(shown("/Gift"));
  run(0.2);  // "t1"
  EXPECT_EQ(shownOf({"/Clock", "/Arrow", "/Sweep", "/Boy", "/Station", "/Gift", "/WellPlayed", "/Point"}),
            (std::vector<std::string>{"/WellPlayed", "/Point"}));
  EXPECT_FALSE(comp<SantaControl>("/Santa")->enabled());
  run(3.8);
  EXPECT_FALSE(shown("/Next"));
  run(0.2);  // "t2"
  // The clock and the arrow stay hidden after the second step, while the sweep, the boy and the
  // station return for the next delivery.
  EXPECT_EQ(shownOf({"/Clock", "/Arrow", "/Sweep", "/Boy", "/Station", "/Gift", "/WellPlayed", "/Point",
                     "/Own", "/Next"}),
            (std::vector<std::string>{"/Sweep", "/Boy", "/Station", "/Next"}));
  EXPECT_TRUE(comp<SantaControl>("/Santa")->enabled());
  EXPECT_FALSE(comp<SantaPosition>("/Next")->enabled());
}

TEST_F(TriggerPathTest, EveryMemberPassesPlayToItsNextLevelObject) {
  for (int n = 2; n <= 10; ++n) {
    SCOPED_TRACE("TriggerPath" + std::to_string(n));
    loadText(chainScene(n));
    frames(1);
    ASSERT_TRUE(enter("/Trigger", "/Walker"));
    run(8.1);
    EXPECT_TRUE(shown("/Next"));
    EXPECT_FALSE(shown("/Own"));
    // Members 2 to 9 leave the next level's placement on; the tenth alone turns it off.
    EXPECT_EQ(comp<SantaPosition>("/Next")->enabled(), n != 10);
  }
}

}  // namespace
}  // namespace sc::test

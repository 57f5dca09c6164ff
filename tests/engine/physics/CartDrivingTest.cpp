// The carts on the raycast vehicle: drag, the engine switch, the gearbox
// hook, walls, the ground, standing still, righting, feel and determinism.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/physics/PhysicsFixture.hpp"
#include "support/CapturedEvents.hpp"

namespace sc::testing {
namespace {

using test::CapturedEvents;

class CartDriving : public PhysicsFixture {
 protected:
  /// Holds the given input for `seconds`.
  void drive(Vehicle& v, float throttle, float steer, float brake, float seconds) {
    // Rounded, not cut off, so a quotient a hair under a whole number does not lose a frame;
    // `seconds` equal to kFrame gives exactly one.
    long n = std::lround(seconds / kFrame);
    for (long i = 0; i < n; ++i) {
      v.throttle = throttle;
      v.steer = steer;
      v.brake = brake;
      runtime.frame(kFrame);
    }
  }
  /// Seconds until the cart's speed falls below `speed`, holding the input; -1 when it does not within
  /// `limit`.
  float timeBelow(Vehicle& v, float speed, float throttle, float limit) {
    // The speed is read before each frame, so a cart already slower gives 0.
    for (float t = 0; t < limit; t += kFrame) {
      if (flatSpeed(*v.body()) < speed) return t;
      v.throttle = throttle;
      runtime.frame(kFrame);
    }
    // As a negative time this fails a caller's lower bound, so a cart that never slows cannot pass
    // as one that stopped quickly.
    return -1;
  }
};

TEST_F(CartDriving, DragTenStopsACartFromTopSpeedWithinAboutASecond) {
  for (int cartNo : {0, 6}) {
    SCOPED_TRACE(cartNo);
    load(json::array({ground(), cart("Cart", cartNo, vec(0, 0, -300))}));
    Vehicle& v = vehicle("/Cart");
    drive(v, 1, 0, 0, 8);
    // The stopping time means something only from near top speed, so a cart that never got there
    // ends the test here.
    ASSERT_GT(v.speed(), 0.97f * v.topSpeed);
    v.body()->setLinearDrag(10);
    float stop = timeBelow(v, 0.1f, 0, 3);
    EXPECT_GT(stop, 0.2f);
    EXPECT_LE(stop, 1.1f);
  }
  // Holding the throttle meanwhile, the cart still comes down to a crawl.
  load(json::array({ground(), cart("Cart", 6, vec(0, 0, -300))}));
  // The load above replaced the scene, so the vehicle is looked up anew.
  Vehicle& v = vehicle("/Cart");
  drive(v, 1, 0, 0, 8);
  v.body()->setLinearDrag(10);
  drive(v, 1, 0, 0, 1);
  EXPECT_LT(flatSpeed(*v.body()), 1.5f);
}

TEST_F(CartDriving, KilledEngineHoldsTheCartAndStartingMakesItDrivableAtOnce) {
  load(json::array({ground(), cart("Cart", 4, vec(0, 0, 0))}));
  Vehicle& v = vehicle("/Cart");
  SceneObject* o = object("/Cart");
  drive(v, 1, 0.3f, 0, 3);
  // The cart must be moving first, or the zero speeds below would prove nothing about killEngine.
  ASSERT_GT(v.speed(), 8);

  v.killEngine();
  runtime.frame(kFrame);
  // Exact zeros after a single frame: the cart is stopped outright, not slowed down.
  EXPECT_EQ(v.speed(), 0);
  EXPECT_EQ(flatSpeed(*v.body()), 0);
  Vec3 held = o->transform().position();
  Quat heldRot = o->transform().rotation();
  drive(v, 1, 1, 0, 3);  // no input moves it
  // Compared exactly, without a tolerance: full throttle and steering for 3 seconds may not shift
  // the held cart by even one bit.
  EXPECT_EQ(o->transform().position(), held);
  EXPECT_EQ(o->transform().rotation(), heldRot);
  EXPECT_FALSE(v.engineOn());

  v.startEngine(true);
  drive(v, 1, 0, 0, 0.5f);
  EXPECT_GT(v.speed(), 1);
  EXPECT_GT(glm::length(o->transform().position() - held), 0.3f);
}

TEST_F(CartDriving, GearHookFiresAtEveryCompletedChangeUpDownAndReverse) {
  load(json::array({ground(), cart("Cart", 6, vec(0, 0, -300))}));
  Vehicle& v = vehicle("/Cart");
  std::vector<int> changes;
  // The hook is set through the class, not on this cart; the scene has one vehicle, so each change
  // recorded is its own.
  Vehicle::gearChanged() = [&](int g) {
    EXPECT_EQ(g, v.gear());  // the change is complete when the hook runs
    changes.push_back(g);
  };
  drive(v, 1, 0, 0, 8);  // up through every gear, one at a time
  // First gear counts as a change too: with 4 gears the list must be 1, 2, 3, 4.
  std::vector<int> up;
  for (int g = 1; g <= v.gears; ++g) up.push_back(g);
  ASSERT_EQ(changes, up);

  changes.clear();
  drive(v, 0, 0, 1, 3);  // brake to a stop: down, possibly skipping gears, to first
  ASSERT_FALSE(changes.empty());
  // Read backwards the gears must rise, so 3, 1 passes as a skipped gear. Sorting alone would let
  // 3, 3, 1 through, which the next check rules out.
  EXPECT_TRUE(std::is_sorted(changes.rbegin(), changes.rend()));
  EXPECT_EQ(std::adjacent_find(changes.begin(), changes.end()), changes.end());
  EXPECT_EQ(changes.back(), 1);
  EXPECT_LT(changes.front(), v.gears);

  changes.clear();
  drive(v, -1, 0, 0, 1);  // reverse
  EXPECT_LT(v.speed(), -1);
  // One frame at a time, ending at the second recorded change, so that a later shift to second
  // gear does not join the list. The 180 frames bound the wait if the change never comes.
  for (int i = 0; i < 180 && changes.size() < 2; ++i) drive(v, 1, 0, 0, kFrame);  // forward again
  EXPECT_EQ(changes, (std::vector<int>{-1, 1}));
}

TEST_F(CartDriving, NoTunnellingThroughAHalfUnitWall) {
  // The fastest cart at its top speed, and a cart flung at more than twice that.
  for (float launch : {0.0f, 40.0f}) {
    SCOPED_TRACE(launch);
    load(json::array(
        {ground(), cart("Cart", 6, vec(0, 0, -60)), staticBox("Wall", vec(0, 1.5f, 0), vec(8, 3, 0.5f))}));
    Vehicle& v = vehicle("/Cart");
    SceneObject* o = object("/Cart");
    if (launch > 0) {
      runtime.frame(kFrame);
      // From z -60 a speed of 40 would cover the way to the wall in about 1.5 seconds, well within
      // the 600 frames.
      v.body()->setVelocity({0, 0, launch});
    }
    float maxZ = -1e9f, speedAtWall = 0;
    for (int i = 0; i < 600; ++i) {
      v.throttle = 1;
      runtime.frame(kFrame);
      float z = o->transform().position().z;
      // Speed counts only while the cart gains new ground, so a bounce back off the wall adds
      // nothing.
      if (z > maxZ) {
        maxZ = z;
        speedAtWall = std::max(speedAtWall, v.speed());
      }
    }
    if (launch == 0) {
      EXPECT_GT(speedAtWall, 0.97f * v.topSpeed);
    }
    // The cart's nose (1.8 units ahead of its origin) stays before the wall's far face.
    EXPECT_LT(maxZ + 1.8f, 0.25f);
    // The furthest point alone is not enough: the cart must also end on the near side of the
    // wall's middle.
    EXPECT_LT(o->transform().position().z, 0);
  }
}

TEST_F(CartDriving, StandsStillWithoutCreepOrShaking) {
  load(json::array({ground(), cart("Cart", 2, vec(3, 0.3f, 4), 30)}));
  SceneObject* o = object("/Cart");
  run(2);  // settles from its drop
  Vec3 p = o->transform().position();
  Quat r = o->transform().rotation();
  for (int i = 0; i < 600; ++i) {
    runtime.frame(kFrame);
    // Measured against the settled place, not the previous frame, so a creep too small to see in
    // one frame still adds up over the 600.
    ASSERT_LT(glm::length(o->transform().position() - p), 1e-4f) << "frame " << i;
    // q and -q are the same rotation, hence the absolute value of the dot product.
    ASSERT_GT(std::fabs(glm::dot(o->transform().rotation(), r)), 1 - 1e-7f) << "frame " << i;
  }
  EXPECT_NEAR(p.y, 0, 0.02f);  // on its wheels, at the box's bottom
}

TEST_F(CartDriving, NeverFallsThroughTheGroundAndRightsItselfWhenOverturned) {
  json groundPlane = {{"name", "Ground"}, {"components", {{{"type", "GroundPlane"}}}}};
  struct Case {
    const char* what;
    json ground;
    json rotation;
  };
  // Both kinds of ground appear in an upright drop and in an overturned one.
  const Case cases[] = {
      {"dropped onto a box", ground(), vec(0, 0, 0)},
      {"dropped onto a plane", groundPlane, vec(0, 0, 0)},
      {"upside down", ground(), vec(0, 0, 180)},
      {"on its side", groundPlane, vec(0, 40, 90)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json cartObj = cart("Cart", 1, vec(5, 30, 5));
    cartObj["rotation"] = c.rotation;
    load(json::array({c.ground, cartObj}));
    SceneObject* o = object("/Cart");
    float lowest = 1e9f;
    for (int i = 0; i < 6 * 60; ++i) {
      runtime.frame(kFrame);
      lowest = std::min(lowest, o->transform().position().y);
    }
    // The lowest point of the whole run shows a dip through the ground that the final height would
    // hide.
    EXPECT_GT(lowest, -0.5f);
    EXPECT_NEAR(o->transform().position().y, 0, 0.02f);
    // An up.y of 0.999 allows a lean of about 2.6 degrees.
    EXPECT_GT(o->transform().up().y, 0.999f);
  }
}

TEST_F(CartDriving, CodeMovingTheCartPutsItThere) {
  load(json::array({ground(), cart("Cart", 0, vec(0, 0, 0))}));
  Vehicle& v = vehicle("/Cart");
  SceneObject* o = object("/Cart");
  drive(v, 1, 0, 0, 2);
  // Throttle and speed are cleared first, so that the second after the move does not carry the
  // cart off its new place.
  v.throttle = 0;
  v.body()->setVelocity({0, 0, 0});
  o->transform().setPosition({50, 0, 70});
  o->transform().setEuler({0, 270, 0});
  run(1);
  EXPECT_NEAR(o->transform().position().x, 50, 0.3f);
  EXPECT_NEAR(o->transform().position().z, 70, 0.3f);
  // The heading must read back as 270; the equal angle -90 would fail.
  EXPECT_NEAR(o->transform().euler().y, 270, 1);
}

TEST_F(CartDriving, BrokenCartsAreReportedByPath) {
  // Capturing starts before the load, since the messages expected below come from loading these
  // carts.
  CapturedEvents events;
  json noBody = {{"name", "Ghost"}, {"components", {{{"type", "Vehicle"}}}}};
  json massless = cart("Feather", 0, vec(0, 0, 0));
  massless["components"][0]["mass"] = 0;
  load(json::array({ground(), noBody, massless}));
  std::vector<std::string> logs;
  for (const auto& e : events.events)
    if (e.contains("log")) logs.push_back(e["log"]);
  // The whole list is compared, so an extra log line or the other order fails as well.
  EXPECT_EQ(logs, (std::vector<std::string>{
                      "error: Vehicle on '/Ghost' has no Body on its object: the cart cannot move",
                      "error: Body on '/Feather' has mass 0: simulated with 1"}));
  // The massless cart still drives.
  Vehicle& v = vehicle("/Feather");
  drive(v, 1, 0, 0, 1);
  EXPECT_GT(v.speed(), 2);
}

// Drives a 300-unit route with three right-angle turns as a careful player
// would; returns the seconds taken and the least upright the cart was.
struct RouteResult {
  // 1 is the largest y a unit up vector can have, so the first lean lowers it.
  float seconds = 0, leastUp = 1;
};
RouteResult driveRoute(Runtime& runtime, Vehicle& v, SceneObject* o) {
  // The legs are 100, 80, 80 and 40 units long, 300 in all.
  const Vec3 corners[] = {{0, 0, 100}, {80, 0, 100}, {80, 0, 180}, {120, 0, 180}};
  RouteResult r;
  int next = 0;
  // A cart that gets lost stops at 60 seconds, which fails the caller's limit of 30.
  while (r.seconds < 60) {
    Vec3 p = o->transform().position();
    if (next == 3 && p.x >= 120) break;
    Vec3 d = corners[next] - p;
    d.y = 0;
    float dist = glm::length(d);
    // A corner counts as reached 6 units early. Going round again without a frame re-aims at the
    // next corner at no cost in time.
    if (next < 3 && dist < 6) {
      ++next;
      continue;
    }
    // The remainder wraps the error into -180 to 180, so the cart turns the short way: target 90
    // with heading 350 gives -260, which becomes 100.
    float err = std::remainder(std::atan2(d.x, d.z) * kRadToDeg - o->transform().euler().y, 360.0f);
    float speed = v.speed(), cornerSpeed = 7.5f;
    // Full lock from 20 degrees of error; 10 degrees steers by half.
    v.steer = std::clamp(err / 20.0f, -1.0f, 1.0f);
    // The distance needed to brake grows with the square of the speed: at 20 it is (400 - 56.25) /
    // 28 + 5, about 17.3 units before the corner. The last leg ends at no turn, so it is never
    // braked for.
    bool slowDown =
        next < 3 && speed > cornerSpeed && dist < (speed * speed - cornerSpeed * cornerSpeed) / 28 + 5;
    v.throttle = slowDown ? 0 : (std::fabs(err) < 30 ? 1.0f : 0.3f);
    v.brake = slowDown ? 1 : 0;
    runtime.frame(1.0f / 60);
    r.seconds += 1.0f / 60;
    r.leastUp = std::min(r.leastUp, o->transform().up().y);
  }
  return r;
}

TEST_F(CartDriving, EachCartDrivesTheTownRouteInTwentyToThirtySecondsAndStrongerCartsAreFaster) {
  // Larger than any route time, so the first cart passes; after that each cart must beat the one
  // before it.
  float previous = 1e9f;
  for (int cartNo = 0; cartNo < 7; ++cartNo) {
    SCOPED_TRACE(cartNo);
    load(json::array({ground(), cart("Cart", cartNo, vec(0, 0, 0))}));
    Vehicle& v = vehicle("/Cart");
    RouteResult r = driveRoute(runtime, v, object("/Cart"));
    EXPECT_GE(r.seconds, 20);
    EXPECT_LE(r.seconds, 30);
    EXPECT_LT(r.seconds, previous);
    EXPECT_GT(r.leastUp, 0.95f);  // no roll-over in the turns
    previous = r.seconds;
  }
}

// Everything that moved, as raw bits, frame by frame.
std::vector<float> recordRun(int frames) {
  // Each call builds its own runtime and world, so the second run inherits nothing from the first.
  // The scene comes from text, so the folder need not exist.
  Runtime runtime("/nonexistent-scenes");
  PhysicsWorld world(runtime);
  Registration worldOn = runtime.addSystem(&world);
  json crate = {
      {"name", "Crate"},
      {"position", vec(2, 0.5f, 30)},
      {"components", {{{"type", "Body"}, {"mass", 60}}, {{"type", "BoxVolume"}, {"size", vec(1, 1, 1)}}}}};
  runtime.loadFromText(
      "determinism",
      sceneText(json::array({ground(), cart("A", 5, vec(0, 0, 0)), cart("B", 2, vec(4, 0, 8), 200),
                             staticBox("Wall", vec(-10, 1, 40), vec(20, 2, 0.5f)), crate})));
  Vehicle& a = *runtime.findPath("/A")->find<Vehicle>();
  Vehicle& b = *runtime.findPath("/B")->find<Vehicle>();
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    // Time comes from the frame number, not a clock, so both runs get identical inputs. Cart A
    // changes to reverse at frame 360.
    float t = static_cast<float>(i) / 60;
    a.throttle = t < 6 ? 1.0f : -1.0f;
    a.steer = 0.3f * std::sin(t * 1.3f);
    b.throttle = 0.8f;
    b.steer = t < 3 ? 0.5f : -0.7f;
    b.brake = (i % 200) < 20 ? 1.0f : 0.0f;
    runtime.frame(1.0f / 60);
    for (const char* path : {"/A", "/B", "/Crate"}) {
      const Transform& tr = runtime.findPath(path)->transform();
      Vec3 p = tr.position();
      Quat q = tr.rotation();
      // Seven floats for each object, 21 for each frame, which the determinism test uses to find
      // the last frame.
      out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
  }
  return out;
}

TEST(CartDeterminism, SameInputsGiveTheSamePositionsBitForBit) {
  std::vector<float> first = recordRun(900), second = recordRun(900);
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes is stricter than ==: 0.0 and -0.0 would count as different.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // The run did something worth comparing: the carts met head-on, then A backed far away.
  const size_t last = first.size() - 21;
  // `last` is A's x in the final frame and last + 2 its z, set against the same two values of the
  // first frame.
  EXPECT_GT(std::hypot(first[last] - first[0], first[last + 2] - first[2]), 20);
}

}  // namespace
}  // namespace sc::testing

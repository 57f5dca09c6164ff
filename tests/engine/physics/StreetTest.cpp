// What a cart meets on the street: kerbs it climbs and leaves at any angle,
// walls that stop it head-on and turn a glancing cart along them without
// letting it climb them, and furniture that stands asleep until a cart
// knocks it over.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsFixture.hpp"

namespace sc::testing {
namespace {

constexpr float kKerb = 0.12f;  // the town's pavements stand this high

// Cart `n` sized as the garage's (box and, with a team, its bumper), at `at` facing `heading`.
json garageCart(int n, json at, float heading) {
  struct Size {
    float w, h, l, bumper;  // box; bumper length ahead of the box (0: no team)
  };
  static const Size sizes[7] = {{2.5f, 2.2f, 4.4f, 0},   {2.0f, 2.6f, 3.4f, 4.2f}, {1.9f, 1.7f, 3.2f, 2.2f},
                                {2.1f, 1.4f, 4.6f, 0},   {2.0f, 1.8f, 3.4f, 4.1f}, {1.9f, 1.7f, 3.4f, 3.6f},
                                {2.1f, 2.0f, 3.6f, 2.7f}};
  const Size& s = sizes[n];
  json c = cart("Cart", n, at, heading);
  c["components"][2]["center"] = vec(0, s.h / 2, 0);
  c["components"][2]["size"] = vec(s.w, s.h, s.l);
  if (s.bumper > 0)
    c["components"].push_back({{"type", "BoxVolume"},
                               {"center", vec(0, 1.15f, s.l / 2 + s.bumper / 2)},
                               {"size", vec(s.w, 1.3f, s.bumper)},
                               {"bumper", true}});
  return c;
}

json groundPlane() { return {{"name", "Ground"}, {"components", {{{"type", "GroundPlane"}}}}}; }

class StreetTest : public PhysicsFixture {
 protected:
  /// Full throttle for `seconds` (or until the cart is beyond z = `untilZ`), steering `steer`; returns the
  /// longest time (s) the cart stood still.
  float drive(Vehicle& v, float seconds, float steer = 0, float untilZ = 1e9f) {
    float still = 0, longest = 0;
    for (long i = 0; i < std::lround(seconds / kFrame) && where().z < untilZ; ++i) {
      v.throttle = 1;
      v.steer = steer;
      runtime.frame(kFrame);
      still = std::fabs(v.speed()) < 0.3f ? still + kFrame : 0;
      longest = std::max(longest, still);
    }
    return longest;
  }
  Vec3 where() { return object("/Cart")->transform().position(); }
};

// A pavement 3 deep along x at z 6..9; each cart drives at it from just short of the kerb (a standstill
// at the step) and from 20 units back (at speed), straight and at a slant, up onto it and down off it. At a
// graze (80 degrees from square) the kerb may steer the cart along it, but never holds it.
TEST_F(StreetTest, KerbsAreClimbedAndLeftAtAnyAngleFromAStandstillAndAtSpeed) {
  for (int n : {0, 3, 5}) {  // the heaviest, the lowest, the longest team
    for (float angle : {0.0f, 30.0f, 60.0f, 80.0f}) {
      for (float back : {0.6f, 20.0f}) {
        SCOPED_TRACE(::testing::Message()
                     << "cart " << n << ", " << angle << " degrees, " << back << " back");
        const float rad = angle * 3.14159265f / 180;
        // The front wheels (0.7 of the half length ahead) stand `back` before the kerb at z = 6.
        const float reach = 0.35f * (n == 3 ? 4.6f : n == 0 ? 4.4f : 3.4f);
        json at = vec(-std::sin(rad) * (back + reach), 0, 6 - std::cos(rad) * (back + reach));
        load(json::array({groundPlane(), staticBox("Pavement", vec(0, kKerb / 2, 7.5f), vec(2000, kKerb, 3)),
                          garageCart(n, at, angle)}));
        Vehicle& v = vehicle("/Cart");
        float still = drive(v, angle < 70 ? 20 : 6, 0, 12);
        EXPECT_LT(still, 0.3f) << "held at the kerb";
        EXPECT_GT(v.speed(), 0.5f * v.topSpeed) << "slowed down by the kerb";
        if (angle < 70) {
          EXPECT_GT(where().z, 12) << "never got over the pavement";
          EXPECT_LT(std::fabs(where().y), 0.05f) << "not back on its wheels on the far side";
        }
      }
    }
  }
}

// A wall along x at z = 20: met head-on it stops the cart there; met more obliquely than 35 degrees it
// turns the cart along it, even with the wheel turned into it once there, and the cart drives on.
TEST_F(StreetTest, WallsStopAHeadOnCartAndTurnAGlancingOneAlongThem) {
  struct Case {
    float angle;  // from the wall's normal, degrees (the wall lies ahead and to the left)
    float steer;  // held once at the wall (< 0 turns into it)
    bool stops;
  };
  const Case cases[] = {{0, 0, true}, {45, 0, false}, {60, 0, false}, {60, -1, false}, {75, -0.5f, false}};
  for (const Case& c : cases) {
    for (int n : {0, 5}) {
      SCOPED_TRACE(::testing::Message()
                   << "cart " << n << " at " << c.angle << " degrees, steer " << c.steer);
      load(json::array({groundPlane(), staticBox("Wall", vec(0, 1.5f, 21), vec(300, 3, 2)),
                        garageCart(n, vec(0, 0, 0), c.angle)}));
      Vehicle& v = vehicle("/Cart");
      drive(v, 4);
      const float along = where().x;
      const float still = drive(v, 3, c.steer);
      const Vec3 f = object("/Cart")->transform().forward();
      EXPECT_LT(where().z, 20) << "went into the wall";
      EXPECT_LT(where().y, 0.3f) << "climbed the wall";
      if (c.stops) {
        EXPECT_LT(std::fabs(where().x - along), 1.5f) << "a head-on cart slid off along the wall";
      } else {
        EXPECT_LT(still, 0.5f) << "held at the wall";
        EXPECT_GT(where().x - along, 10) << "not driving along the wall";
        EXPECT_GT(f.x, 0.8f) << "not turned along the wall";
      }
    }
  }
}

// Teams at speed over a pavement into a wall as high as the town's edge, square and at slants, steering
// a little or not: the blow high up on the bumper must not tip the cart up the wall and over it (without
// the rule against it, each cart here climbed up to a unit high at some of these).
TEST_F(StreetTest, ATeamMeetingAWallHighUpIsNotTippedUpIt) {
  for (int n : {2, 5})
    for (float angle : {-20.0f, -10.0f, -5.0f, 5.0f, 10.0f})
      for (float steer : {0.0f, 0.2f}) {
        SCOPED_TRACE(::testing::Message() << "cart " << n << " at " << angle << " degrees, steer " << steer);
        load(json::array({groundPlane(), staticBox("Edge", vec(0, 0.75f, 28), vec(600, 1.5f, 2)),
                          staticBox("Pavement", vec(0, kKerb / 2, 25.5f), vec(600, kKerb, 3)),
                          garageCart(n, vec(0, 0, 0), angle)}));
        Vehicle& v = vehicle("/Cart");
        float highest = -1, furthest = -1;
        for (int i = 0; i < 400; ++i) {
          v.throttle = 1;
          v.steer = steer;
          runtime.frame(kFrame);
          highest = std::max(highest, where().y);
          furthest = std::max(furthest, where().z);
        }
        EXPECT_LT(highest, 0.35f) << "tipped up the wall";
        EXPECT_LT(furthest, 27) << "over the wall";
      }
}

// Two houses with a gap of 3.6 units between them, and cart 6 (box and team) driving at the gap with its
// left front a little over the left house's corner, straight or turning away, the wheel straight or turned
// into that house: it turns off the corner into the gap and drives on through.
TEST_F(StreetTest, ACartCaughtOnAHouseCornerTurnsOffIt) {
  for (float offset : {0.3f, 0.8f})
    for (float steer : {0.0f, -0.4f})
      for (float heading : {90.0f, 95.0f}) {
        SCOPED_TRACE(::testing::Message()
                     << "overlap " << offset << ", steer " << steer << ", heading " << heading);
        const float left = 1.05f - offset;  // the left house's near face; the cart's left side is at 1.05
        load(json::array({groundPlane(), staticBox("Left", vec(14, 3, left + 6), vec(9, 6, 12)),
                          staticBox("Right", vec(14, 3, left - 3.6f - 6), vec(9, 6, 12)),
                          garageCart(6, vec(-6, 0, 0), heading)}));
        Vehicle& v = vehicle("/Cart");
        float still = 0, longest = 0;
        for (int i = 0; i < 600 && where().x < 26; ++i) {
          v.throttle = 1;
          v.steer = where().x > 4 ? steer : 0;  // turned once the nose is at the corner
          runtime.frame(kFrame);
          still = std::fabs(v.speed()) < 0.3f ? still + kFrame : 0;
          longest = std::max(longest, still);
        }
        EXPECT_GT(where().x, 26) << "never got through the gap";
        EXPECT_LT(longest, 1.0f) << "held on the corner";
      }
}

// A lamp post as the town has them: a resting body on a pavement.
json lamp(json at) {
  return {{"name", "Lamp"},
          {"position", at},
          {"components",
           {{{"type", "BoxVolume"}, {"size", vec(0.35f, 5.2f, 0.35f)}},
            {{"type", "Body"}, {"mass", 60}, {"resting", true}}}}};
}

// Asleep, a resting body is not written to (the renderer keeps it merged with the still town); a cart
// knocks it over without being stopped by it, it falls off the cart rather than ride on it, lies still and
// asleep again afterwards, and no cart is held or lifted by it where it lies.
TEST_F(StreetTest, FurnitureStandsAsleepUntilACartKnocksItOverAndSleepsAgain) {
  load(json::array({groundPlane(), lamp(vec(0.4f, 2.6f + kKerb, 30)),
                    staticBox("Pavement", vec(0, kKerb / 2, 30), vec(40, kKerb, 3)),
                    garageCart(2, vec(0, 0, 0), 0)}));
  Transform& post = object("/Lamp")->transform();
  const Vec3 stood = post.localPosition();
  const Quat turned = post.localRotation();
  run(1);
  EXPECT_EQ(post.localPosition(), stood) << "moved while asleep";
  EXPECT_EQ(post.localRotation(), turned);

  Vehicle& v = vehicle("/Cart");
  drive(v, 10, 0, 24);
  const float before = v.speed();
  float slowest = before;
  for (int i = 0; i < 300 && where().z < 40; ++i) {
    v.throttle = 1;
    runtime.frame(kFrame);
    slowest = std::min(slowest, v.speed());
  }
  EXPECT_GT(where().z, 40) << "the lamp held the cart";
  EXPECT_GT(slowest, 0.8f * before) << "the lamp stopped the cart";
  drive(v, 1);
  EXPECT_LT(post.position().y, 1) << "the post rides on the cart";
  v.throttle = 0;
  v.brake = 1;
  run(5);
  EXPECT_LT(post.up().y, 0.5f) << "not knocked over";
  const Vec3 lying = post.localPosition();
  run(1);
  EXPECT_EQ(post.localPosition(), lying) << "not asleep again once still";

  // Lying there, it neither holds nor lifts a cart backing over it.
  v.brake = 0;
  float highest = -1, still = 0, longest = 0;
  const float past = post.position().z - 6;
  for (int i = 0; i < 1200 && where().z > past; ++i) {
    v.throttle = -1;
    runtime.frame(kFrame);
    highest = std::max(highest, where().y);
    still = std::fabs(v.speed()) < 0.3f ? still + kFrame : 0;
    longest = std::max(longest, still);
  }
  EXPECT_LT(where().z, past + 0.1f) << "never got back past the post";
  EXPECT_LT(highest, 0.2f) << "lifted by the post";
  EXPECT_LT(longest, 0.5f) << "held by the post";
}

// A resting body asleep is where its object is: moved by code, it stands at the new place (a crate dropped
// there lands on it) and no longer at the old one (a crate dropped there falls to the ground).
TEST_F(StreetTest, CodeMovingASleepingRestingBodyPutsItThere) {
  auto crate = [](const std::string& name, float x) {
    return json{
        {"name", name},
        {"position", vec(x, 4, 0)},
        {"components",
         {{{"type", "BoxVolume"}, {"size", vec(0.5f, 0.5f, 0.5f)}}, {{"type", "Body"}, {"mass", 5}}}}};
  };
  load(json::array({groundPlane(),
                    {{"name", "Bench"},
                     {"position", vec(0, 0.5f, 0)},
                     {"components",
                      {{{"type", "BoxVolume"}, {"size", vec(2, 1, 2)}},
                       {{"type", "Body"}, {"mass", 50}, {"resting", true}}}}},
                    crate("AtNew", 10),
                    crate("AtOld", 0)}));
  object("/AtNew")->hide();
  object("/AtOld")->hide();
  run(0.5);
  object("/Bench")->transform().setPosition({10, 0.5f, 0});
  run(0.1);
  object("/AtNew")->show();
  object("/AtOld")->show();
  run(3);
  EXPECT_NEAR(object("/AtNew")->transform().position().y, 1.25f, 0.05f) << "no bench at its new place";
  EXPECT_NEAR(object("/AtOld")->transform().position().y, 0.25f, 0.05f)
      << "the bench still stands at its old place";
}

}  // namespace
}  // namespace sc::testing

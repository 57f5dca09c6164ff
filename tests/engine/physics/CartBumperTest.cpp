// A cart's bumper box (its animals' team): it stops the cart at a wall like
// the cart's own box, and leaves how the cart drives unchanged.
#include <cmath>

#include "engine/physics/PhysicsFixture.hpp"

namespace sc::testing {
namespace {

// Cart 2 at the origin facing +z, with a bumper from its box's front (z 1.8) to z 5.
json teamCart(bool withBumper) {
  json c = cart("Cart", 2, vec(0, 0, 0));
  if (withBumper)
    c["components"].push_back({{"type", "BoxVolume"},
                               {"center", vec(0, 1.15f, 3.4f)},
                               {"size", vec(1.8f, 1.3f, 3.2f)},
                               {"bumper", true}});
  return c;
}

class CartBumperTest : public PhysicsFixture {};

TEST_F(CartBumperTest, TheTeamStopsAtAWallAheadOfTheCart) {
  const float face = 12;  // the wall's near face
  load(json::array({ground(), staticBox("Wall", vec(0, 2, face + 1), vec(30, 4, 2)), teamCart(true)}));
  Vehicle& v = vehicle("/Cart");
  float furthest = 0;
  for (int i = 0; i < 300; ++i) {
    v.throttle = 1;
    runtime.frame(kFrame);
    furthest = std::fmax(furthest, object("/Cart")->transform().position().z + 5);
  }
  EXPECT_LE(furthest, face + 0.15f) << "the team went into the wall";
  EXPECT_GT(furthest, face - 1.0f) << "the cart never reached the wall";
}

TEST_F(CartBumperTest, ABumperLeavesSpeedAndTurningAsTheyWere) {
  auto drive = [&](bool withBumper) {
    load(json::array({ground(), teamCart(withBumper)}));
    Vehicle& v = vehicle("/Cart");
    for (int i = 0; i < 240; ++i) {
      v.throttle = 1;
      v.steer = i > 120 ? 0.6f : 0.0f;
      runtime.frame(kFrame);
    }
    const Transform& t = object("/Cart")->transform();
    return Vec3(t.position().x, t.position().z, std::atan2(t.forward().x, t.forward().z));
  };
  Vec3 plain = drive(false), team = drive(true);
  EXPECT_NEAR(team.x, plain.x, 0.05f);
  EXPECT_NEAR(team.y, plain.y, 0.05f);
  EXPECT_NEAR(team.z, plain.z, 0.01f) << "the heading after the turn";
}

}  // namespace
}  // namespace sc::testing

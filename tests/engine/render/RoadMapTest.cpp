#include "engine/render/RoadMap.hpp"

#include <gtest/gtest.h>

namespace sc::testing {
namespace {

// Where the cart's ahead, its right and north fall on the map, for a few headings.
TEST(RoadMapFrame, HeadingUpPutsWhatLiesAheadUpTheMapAndNorthUpKeepsTheCompass) {
  const Vec2 at(100, -50);
  for (float deg : {0.0f, 90.0f, -90.0f, 180.0f, 30.0f}) {
    SCOPED_TRACE(deg);
    const float h = deg * kDegToRad;
    const Vec2 ahead = at + Vec2(std::sin(h), std::cos(h)) * 10.0f;
    const Vec2 right = at + Vec2(std::cos(h), -std::sin(h)) * 10.0f;
    RoadMap::Frame turning = RoadMap::frame(at, h, false, 2);
    EXPECT_NEAR(turning(ahead).x, 0, 1e-4f);
    EXPECT_NEAR(turning(ahead).y, 20, 1e-4f);
    EXPECT_NEAR(turning(right).x, 20, 1e-4f);
    EXPECT_NEAR(turning(right).y, 0, 1e-4f);
    EXPECT_NEAR(turning(at).x, 0, 1e-4f);
    RoadMap::Frame north = RoadMap::frame(at, h, true, 2);
    EXPECT_NEAR(north(at + Vec2(0, 10)).y, 20, 1e-4f);  // north up
    EXPECT_NEAR(north(at + Vec2(10, 0)).x, 20, 1e-4f);  // east right
  }
}

}  // namespace
}  // namespace sc::testing

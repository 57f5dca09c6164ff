/*
 * Checks the box overlap test and the building of a box from a transform frame. Overlap is tried
 * just inside and just outside the point of contact, where a missing separating axis would show,
 * and boxes that only touch count as apart.
 */
#include "engine/physics/OrientedBox.hpp"

#include <gtest/gtest.h>

namespace sc {
namespace {

// The frame carries no scale, so the size is the box's full edge lengths in world units.
OrientedBox box(Vec3 center, Vec3 eulerDeg, Vec3 size = {1, 1, 1}) {
  Affine frame;
  frame = frame.then(center, quatFromEuler(eulerDeg), {1, 1, 1});
  return orientedBox(frame, {0, 0, 0}, size);
}

TEST(OrientedBox, OverlapOnFaceAndEdgeAxes) {
  struct Case {
    const char* what;
    OrientedBox a, b;
    bool overlaps;
  };
  // Half the diagonal of a unit square: a unit box turned by 45 degrees reaches this far from its
  // centre, so it meets its neighbour's face at 0.5 + 0.707 = 1.207.
  const float diag = 0.70710678f;
  const Case cases[] = {
      {"aligned, overlapping", box({0, 0, 0}, {0, 0, 0}), box({0.9f, 0.3f, 0}, {0, 0, 0}), true},
      {"aligned, apart along x", box({0, 0, 0}, {0, 0, 0}), box({1.1f, 0, 0}, {0, 0, 0}), false},
      {"aligned, faces touching", box({0, 0, 0}, {0, 0, 0}), box({1, 0, 0}, {0, 0, 0}), false},
      {"one inside the other", box({0, 0, 0}, {0, 0, 0}, {4, 4, 4}), box({0.5f, 0, 0}, {0, 30, 0}), true},
      {"corner of a turned box pokes in", box({0, 0, 0}, {0, 0, 0}),
       box({0.5f + diag - 0.05f, 0, 0}, {0, 45, 0}), true},
      {"corner of a turned box short", box({0, 0, 0}, {0, 0, 0}),
       box({0.5f + diag + 0.05f, 0, 0}, {0, 45, 0}), false},
      // Crossed edges: only the edge-by-edge axis (world y) separates these.
      {"crossed edges apart", box({0, 0, 0}, {0, 0, 45}), box({0, 2 * diag + 0.05f, 0}, {45, 0, 0}), false},
      {"crossed edges meeting", box({0, 0, 0}, {0, 0, 45}), box({0, 2 * diag - 0.05f, 0}, {45, 0, 0}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlap(c.a, c.b), c.overlaps) << c.what;
    // The answer must not depend on which box comes first.
    EXPECT_EQ(overlap(c.b, c.a), c.overlaps) << c.what << " (swapped)";
  }
}

TEST(OrientedBox, ScaleGoesIntoTheHalfSizes) {
  Affine parent;
  parent = parent.then({10, 0, 0}, quatFromEuler({0, 90, 0}), {2, 1, 3});
  // Half sizes are size times scale over two: (1*2, 2*1, 1*3) / 2 = (1, 1, 1.5).
  OrientedBox b = orientedBox(parent, {1, 0, 0}, {1, 2, 1});
  EXPECT_NEAR(b.center.x, 10, 1e-5);
  EXPECT_NEAR(b.center.z, -2, 1e-5);  // local +x turned to world -z, scaled by 2
  EXPECT_NEAR(b.half.x, 1, 1e-6);
  EXPECT_NEAR(b.half.y, 1, 1e-6);
  EXPECT_NEAR(b.half.z, 1.5f, 1e-6);
  Vec3 lo, hi;
  b.bounds(lo, hi);
  // After the quarter turn the local z half size lies along world x: 10 - 1.5 = 8.5.
  EXPECT_NEAR(lo.x, 8.5f, 1e-5);
  EXPECT_NEAR(hi.z, -1, 1e-5);
}

}  // namespace
}  // namespace sc

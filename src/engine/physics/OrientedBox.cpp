/*
 * Turns local boxes with a position, rotation and scale into world-space boxes and tests pairs of
 * them for overlap. Affine::then() accumulates parent and child transforms, orientedBox() splits
 * the result into unit axes and half sizes, and bounds() and overlap() work on that form. Both
 * rely on the axes being orthonormal, which orientedBox() takes care of.
 */
#include "engine/physics/OrientedBox.hpp"

#include <cmath>

namespace sc {

Affine Affine::then(Vec3 localPos, Quat localRot, Vec3 localScale) const {
  glm::mat3 r = glm::mat3_cast(localRot);
  // Scaling the columns gives rotation times scale, so the child's scale acts along its own axes
  // before it is rotated.
  r[0] *= localScale.x;
  r[1] *= localScale.y;
  r[2] *= localScale.z;
  return {linear * r, linear * localPos + translation};
}

void OrientedBox::bounds(Vec3& lo, Vec3& hi) const {
  Vec3 ext{0, 0, 0};
  // Each half axis adds its absolute reach along x, y and z, which gives the tightest enclosing
  // bounds.
  for (int i = 0; i < 3; ++i) ext += glm::abs(axes[i]) * half[i];
  lo = center - ext;
  hi = center + ext;
}

OrientedBox orientedBox(const Affine& frame, Vec3 center, Vec3 size) {
  OrientedBox b;
  b.center = frame.apply(center);
  Vec3 len{glm::length(frame.linear[0]), glm::length(frame.linear[1]), glm::length(frame.linear[2])};
  // Lengths and absolute sizes drop the sign, so a negative scale or size still gives non-negative
  // halves.
  b.half = glm::abs(size) * 0.5f * len;
  // Gram-Schmidt: a sheared or degenerate frame still gives a proper box.
  Vec3 x = len.x > 1e-12f ? frame.linear[0] / len.x : Vec3(1, 0, 0);
  Vec3 y = frame.linear[1] - x * glm::dot(x, frame.linear[1]);
  float ly = glm::length(y);
  y = ly > 1e-12f ? y / ly
                  : (std::fabs(x.y) < 0.9f ? glm::normalize(glm::cross(Vec3(0, 0, 1), x)) : Vec3(1, 0, 0));
  // A box is symmetric, so a mirrored frame needs no flipped axis.
  b.axes = glm::mat3(x, y, glm::cross(x, y));
  return b;
}

bool overlap(const OrientedBox& a, const OrientedBox& b) {
  // Separating-axis test over the 15 candidate axes.
  constexpr float kSlop = 1e-4f;
  constexpr float kEps = 1e-6f;
  float r[3][3], ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      // The small addition keeps rounding from reporting a false gap on the edge axes when two
      // edges are nearly parallel and their cross product almost vanishes.
      ar[i][j] = std::fabs(r[i][j]) + kEps;
    }
  Vec3 d = b.center - a.center;
  float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
  const Vec3& ha = a.half;
  const Vec3& hb = b.half;
  for (int i = 0; i < 3; ++i) {
    float rb = hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2];
    // Boxes apart by more than their summed reach on one axis cannot overlap. The slop makes
    // touching count as apart: unit cubes with centres 1 apart compare 1 with about 0.9999 and are
    // separate.
    if (std::fabs(t[i]) > ha[i] + rb - kSlop) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j];
    // The centre offset is held in a's axes, so it is projected onto b's axis through r.
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + hb[j] - kSlop) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      float tl = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      // No slop here: for parallel edges this axis degenerates to zero length.
      if (tl > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace sc

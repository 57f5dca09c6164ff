#pragma once
// Boxes in world space and the exact box-box overlap test the triggers use.

#include "platform/Math.hpp"

namespace sc {

/// A world transform as a 3x3 linear part (rotation times scale) and a translation.
struct Affine {
  glm::mat3 linear{1.0f};
  Vec3 translation{0, 0, 0};
  bool operator==(const Affine&) const = default;
  /// This transform followed by the local transform (position, rotation, scale) of a child.
  Affine then(Vec3 localPos, Quat localRot, Vec3 localScale) const;
  Vec3 apply(Vec3 p) const { return linear * p + translation; }
};

struct OrientedBox {
  Vec3 center{0, 0, 0};
  glm::mat3 axes{1.0f};  // columns: unit axes
  Vec3 half{0.5f, 0.5f, 0.5f};
  bool operator==(const OrientedBox&) const = default;
  /// Axis-aligned bounds.
  void bounds(Vec3& lo, Vec3& hi) const;
};

/// The box of `size` around local `center` in the frame `frame`; the frame's
/// scale goes into the half sizes, its axes are made orthonormal.
OrientedBox orientedBox(const Affine& frame, Vec3 center, Vec3 size);
/// Whether `a` and `b` overlap by more than a hair (touching faces do not count).
bool overlap(const OrientedBox& a, const OrientedBox& b);

}  // namespace sc

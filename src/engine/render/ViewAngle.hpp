#pragma once
// How much of the scene a camera shows on a view of a given shape.

#include <algorithm>
#include <cmath>

namespace sc {

/// The vertical field of view, in degrees, that a camera of `vertical` degrees draws with
/// on a view of `aspect` (width / height). A view wider than tall shows the camera's own
/// angle; a taller one keeps the width a square view would show and shows more above and
/// below, so that a tall window frames the cart instead of cutting it to its middle.
inline float viewFieldOfView(float vertical, float aspect) {
  const float v = std::clamp(vertical, 1.0f, 170.0f);
  if (!(aspect > 0) || aspect >= 1) return v;
  const float half = std::atan(std::tan(v * 0.5f * 3.14159265f / 180) / aspect);
  return std::clamp(2 * half * 180 / 3.14159265f, 1.0f, 170.0f);
}

}  // namespace sc

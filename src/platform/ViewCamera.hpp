#pragma once
#include <algorithm>
#include <cmath>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace sc {

/// A camera; the shown camera with the highest priority draws the view.
class ViewCamera : public Component {
  SC_COMPONENT(ViewCamera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  // Horizontal, degrees: a window too tall for it widens the vertical field instead (0: the
  // camera's own angle, so a window taller than wide keeps the width a square window shows).
  float leastWideView = 0;
  int priority = 0;
  float nearPlane = 0.3f, farPlane = 1200;  // scene units
  // What the view keeps in sight, set by whoever follows it: meshes standing between the camera
  // and `sightTo`, up to `sightReach` units off that line, are drawn see-through, except those of
  // `sightSubject` and below it (the cart itself). A reach of 0 makes nothing see-through.
  Vec3 sightTo{0, 0, 0};
  float sightReach = 0;
  SceneObject* sightSubject = nullptr;

  /// The vertical field of view in degrees of a view `aspect` (width / height) wide: never
  /// narrower across than `leastWideView`, and a tall view never narrower than a square one,
  /// so that a tall window shows more above and below instead of cutting the scene's sides.
  float verticalFov(float aspect) const {
    float v = std::clamp(fieldOfView, 1.0f, 170.0f);
    if (!(aspect > 0)) return v;
    float least = leastWideView > 0 ? leastWideView : (aspect < 1 ? v : 0);
    if (least <= 0) return v;
    float half = std::clamp(least, 1.0f, 170.0f) * 0.5f * kDegToRad;
    return std::clamp(2 * std::atan(std::tan(half) / aspect) * kRadToDeg, v, 170.0f);
  }
};

}  // namespace sc

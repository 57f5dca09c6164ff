#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace sc {

/// A line drawn between two world points.
class LineStrip : public Component {
  SC_COMPONENT(LineStrip)
 public:
  Vec3 start{0, 0, 0};
  Vec3 end{0, 0, 1};
  float width = 0.3f;
  Color color{1, 1, 0.3f, 1};

  /// Sets point 0 or 1 in world units.
  void setPoint(int i, Vec3 p) { (i == 0 ? start : end) = p; }
  Vec3 point(int i) const { return i == 0 ? start : end; }
};

}  // namespace sc

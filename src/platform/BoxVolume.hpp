#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace sc {

/// A box collider; as a trigger it reports entries instead of blocking.
/// Disabled, it neither blocks nor reports.
class BoxVolume : public Component {
  SC_COMPONENT(BoxVolume)
 public:
  Vec3 center{0, 0, 0};  // local, scene units
  Vec3 size{1, 1, 1};    // local, scene units (times the object's scale)
  bool trigger = false;
  bool bumper = false;  // on a cart: blocks, but leaves its wheels, centre of mass and inertia as the other
                        // boxes set them
};

}  // namespace sc

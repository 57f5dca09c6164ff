#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/SceneObject.hpp"

namespace sc {

/// A box collider; as a trigger it reports entries instead of blocking.
/// Disabled, it neither blocks nor reports. Its fields are written through the
/// setters (or by name, from scene files and the driver), and every write is
/// noted on its object: the physics world then looks at this box again.
class BoxVolume : public Component {
  SC_COMPONENT(BoxVolume)
 public:
  /// Centre in the object's frame, scene units.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c) {
    center_ = c;
    changed();
  }
  /// Size in the object's frame, scene units (times the object's scale).
  Vec3 size() const { return size_; }
  void setSize(Vec3 s) {
    size_ = s;
    changed();
  }
  /// Whether it reports entries instead of blocking.
  bool trigger() const { return trigger_; }
  void setTrigger(bool on) {
    trigger_ = on;
    changed();
  }
  /// On a cart: blocks, but leaves its wheels, centre of mass and inertia as the other boxes set them.
  bool bumper() const { return bumper_; }
  void setBumper(bool on) {
    bumper_ = on;
    changed();
  }

 private:
  friend struct BoxVolumeFields;  // the registry reads and writes the fields by name
  void changed() {
    if (object()) object()->noteChanged();
  }
  Vec3 center_{0, 0, 0};
  Vec3 size_{1, 1, 1};
  bool trigger_ = false;
  bool bumper_ = false;
};

}  // namespace sc

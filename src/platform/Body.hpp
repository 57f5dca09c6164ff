#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace sc {

/// Engine side of a rigid body, when a physics world simulates it.
class BodyBackend {
 public:
  virtual ~BodyBackend() = default;
  virtual Vec3 velocity() const = 0;
  virtual void setVelocity(Vec3 v) = 0;
  virtual void setAngularVelocity(Vec3 w) = 0;
  virtual void setDrag(float linearDrag) = 0;
};

/// A rigid body moved by the physics world.
class Body : public Component {
  SC_COMPONENT(Body)
 public:
  float mass = 1;          // kg
  float linearDrag = 0;    // 1/s: velocity shrinks by this fraction per second
  bool kinematic = false;  // moved by code, pushes others
  bool resting = false;    // starts asleep and stands like a wall until something moving touches it; then
                           // falls and slides, and sleeps again once still (street furniture)

  /// Current velocity, units per second.
  Vec3 velocity() const { return backend ? backend->velocity() : velocity_; }
  void setVelocity(Vec3 v) {
    velocity_ = v;
    if (backend) backend->setVelocity(v);
  }
  void setAngularVelocity(Vec3 w) {
    if (backend) backend->setAngularVelocity(w);
  }
  /// Sets the linear drag (1/s).
  void setLinearDrag(float d) {
    linearDrag = d;
    if (backend) backend->setDrag(d);
  }

  BodyBackend* backend = nullptr;  // set by the physics world

 private:
  Vec3 velocity_{0, 0, 0};
};

}  // namespace sc

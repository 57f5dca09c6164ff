#pragma once
// The physics world: a Bullet dynamics world that follows the current scene
// and advances once per engine physics step (0.02 s of game time).
//
// What the scene gives it:
//   - BoxVolume without a Body on itself or an ancestor: a static collider;
//     it follows its object's world transform every step, so code may move
//     or turn it (or its parents).
//   - Body: a rigid body made of the solid BoxVolumes on its object and the
//     descendants that have no Body of their own (Body.kinematic: moved by
//     code, pushes others; without solid boxes: a point touching nothing).
//     A Body takes part while its object is shown. Code that moves a
//     body's object puts the body there. Body.linearDrag d scales the
//     velocity by e^(-d * step) at every step. Body.resting: it starts
//     asleep, standing like a static collider, until a moving body touches
//     it; it then falls and slides, and sleeps again once still. Asleep, it
//     costs the step no more than a check (street furniture by the hundred).
//   - Vehicle (with a Body on the same object): a cart on Bullet's raycast
//     vehicle (see CartModel.hpp). Its BoxVolume should enclose the whole
//     cart, wheels included: the wheels stand at the box's bottom corners.
//     It drives with its own fields (topSpeed, acceleration, handling,
//     steerAngle, gears: a garage cart's come from its record in
//     scenes/layout/carts.json). A cart's BoxVolume with `bumper` (its animals'
//     team) blocks like the others but is left out of the wheels' box, the
//     centre of mass and the inertia: the cart drives as it did without it.
//   - GroundPlane: an endless static plane through its object.
//   - BoxVolume with `trigger`: reports, once per entry, every live solid
//     collider (static, kinematic or dynamic, of another object and another
//     body) that comes to overlap it, through Runtime::deliverTrigger.
//     Triggers do not enter triggers.
// Hidden objects and disabled BoxVolumes take no part: they neither block
// nor report, and whatever they overlapped is forgotten, so a trigger shown
// or enabled again while something overlaps it reports a new entry.
//
// Determinism: one fixed Bullet step per engine step, no wall clock,
// everything in scene order, the sequential-impulse solver without
// randomised order; equal inputs give equal results bit for bit.

#include <cstdint>
#include <memory>

#include "engine/core/Runtime.hpp"
#include "platform/Math.hpp"

namespace sc {

class PhysicsWorld final : public System {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void sceneLoaded(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;
  /// One step of `dt` game seconds.
  void physicsStep(float dt) override;

  /// Steps run since the scene loaded.
  uint64_t stepCount() const;
  /// Counts of what the world holds now (tests, benchmarks).
  struct Counts {
    int staticColliders = 0, triggers = 0, bodies = 0, carts = 0;
  };
  Counts counts() const;
  /// Share (0..1) of the way from `from` to `to` (units) that a sphere of
  /// `radius` units moves before touching a static box collider; 1 when clear.
  float sweepStatic(Vec3 from, Vec3 to, float radius) const;
  /// The world serving the running scene (one per process), or null.
  static PhysicsWorld* serving();
  /// Downward acceleration, units per second squared.
  static constexpr float kGravity = 9.81f;

 private:
  static void serve(PhysicsWorld* world);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sc

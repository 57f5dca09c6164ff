#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace sc {

class Vehicle;

/// Put on the camera object: follows the current vehicle smoothly after
/// every frame, from behind (view 0) or from high and far (view 1). It
/// catches up faster the further the cart has turned away from it, and
/// pulls in (and rises) in front of any static box between it and the
/// cart, so no house or wall ever comes between them or holds the camera.
class ChaseCamera : public Component {
  SC_COMPONENT(ChaseCamera)
 public:
  int view = 0;            // 0 behind, 1 high and far
  float distance = 7;      // behind view: units behind the cart
  float height = 3;        // behind view: units above the cart
  float farDistance = 13;  // high view: units behind the cart
  float farHeight = 9;     // high view: units above the cart
  float lookHeight = 1;    // the camera aims this far above the cart's origin, units
  float smoothing = 4;     // how fast the camera closes on its place, 1/s
  float turnCatchUp = 20;  // extra closing rate per radian the cart has turned away from it, 1/s
  float clearance = 0.5f;  // radius kept free of static colliders, units; 0 passes through them
  float lift = 3;          // how far the camera rises when a wall pushes it all the way in, units

  /// Switches to the next view (the camera button).
  void NextView();
  /// Moves the camera toward its place behind the current vehicle.
  void afterFrame() override;
  void onActivate() override;

 private:
  /// `want` pulled in toward `aim` until a sphere of `clearance` touches no static box.
  Vec3 keepClear(Vec3 aim, Vec3 want) const;

  /// A cart further than this (units) from where it was a frame before was put there: the camera jumps too.
  static constexpr float kJump = 8;

  Ref<Vehicle> followed_;
  Vec3 heading_{0, 0, 1};  // last horizontal direction of the cart
  Vec3 lastAt_{0, 0, 0};   // where the cart was at the last frame
};

}  // namespace sc

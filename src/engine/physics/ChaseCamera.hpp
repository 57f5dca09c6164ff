#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace sc {

class Vehicle;

/// Put on the camera object: follows the current vehicle smoothly after
/// every frame, from behind (view 0) or from high and far (view 1).
class ChaseCamera : public Component {
  SC_COMPONENT(ChaseCamera)
 public:
  int view = 0;              // 0 behind, 1 high and far
  float distance = 7;        // behind view: units behind the cart
  float height = 3;          // behind view: units above the cart
  float farDistance = 13;    // high view: units behind the cart
  float farHeight = 9;       // high view: units above the cart
  float lookHeight = 1;      // the camera aims this far above the cart's origin, units
  float smoothing = 4;       // how fast the camera closes on its place, 1/s

  /// Switches to the next view (the camera button).
  void NextView();
  /// Moves the camera toward its place behind the current vehicle.
  void afterFrame() override;
  void onActivate() override;

 private:
  Ref<Vehicle> followed_;
  Vec3 heading_{0, 0, 1};  // last horizontal direction of the cart
};

}  // namespace sc

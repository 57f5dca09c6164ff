#pragma once
// The one place where the player's driving input is merged: the game
// controller (or the driver's `drive`), the keyboard, the on-screen pedal
// buttons and the touch axes of "HControls". apply() writes the result into
// the current vehicle's throttle, steer and brake once per frame, so those
// fields of the current vehicle are this merger's output.
//
// Merging: for throttle and steer the source with the largest magnitude wins
// (ties go to the earlier source in the order above), so sources never
// cancel each other; brake is the largest brake of any source.
//
// Who calls the setters:
//   - windowed input code, from SDL keyboard events: setKeyboard (arrows or
//     WASD, space for brake);
//   - windowed input code, from SDL game-controller events: setPad (left
//     stick x, right trigger = throttle, left trigger = brake then reverse,
//     A button = brake) and clearPad when the controller goes away;
//   - the driver's `drive`: setController;
//   - the gameplay panel's buttons, through the CartPedals component bound
//     in the scene: setRaceButton, setBrakeButton, setSteerLeftButton,
//     setSteerRightButton. The brake button brakes while the cart rolls
//     forward and reverses once it stands.

#include "platform/TouchControls.hpp"

namespace sc {

class Vehicle;

class DrivingInput {
 public:
  /// `touch` is read for axes "Vertical" (throttle) and "Horizontal" (steer) of "HControls".
  explicit DrivingInput(const TouchControls& touch);
  ~DrivingInput();
  DrivingInput(const DrivingInput&) = delete;
  DrivingInput& operator=(const DrivingInput&) = delete;

  /// The input constructed last (reached by the on-screen pedal buttons); null when none.
  static DrivingInput* active();

  /// Keys held: up/down (throttle, reverse), left/right (steer), brake.
  void setKeyboard(bool up, bool down, bool left, bool right, bool brake);
  /// Game controller state: stick x -1..1, triggers 0..1, brake button; a small dead zone applies.
  void setPad(float stickX, float rightTrigger, float leftTrigger, bool brakeButton);
  /// Game-controller input given directly: throttle and steer -1..1, brake 0..1; kept until changed.
  void setController(float throttle, float steer, float brake);
  /// Forgets the game-controller input (controller unplugged).
  void clearPad();

  /// On-screen buttons, held (true) or released (false).
  void setRaceButton(bool held);
  void setBrakeButton(bool held);
  void setSteerLeftButton(bool held);
  void setSteerRightButton(bool held);
  /// Releases every on-screen button (the panel went away).
  void releaseButtons();

  struct Merged {
    float throttle = 0;  // -1..1
    float steer = 0;     // -1 (left) .. 1 (right)
    float brake = 0;     // 0..1
  };
  /// The merged input now.
  Merged merged() const;
  /// Writes the merged input into the current vehicle, if there is one.
  void apply() const;
  /// Writes the merged input into `v`.
  void applyTo(Vehicle& v) const;

 private:
  const TouchControls& touch_;
  Merged controller_;
  bool kbUp_ = false, kbDown_ = false, kbLeft_ = false, kbRight_ = false, kbBrake_ = false;
  bool race_ = false, brakeButton_ = false, left_ = false, right_ = false;
};

}  // namespace sc

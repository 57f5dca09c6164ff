#pragma once
#include <functional>

#include "platform/Body.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace sc {

/// The vehicle controller of a drivable cart. The physics world moves it
/// from its input each physics step; without a world it stays put.
class Vehicle : public Component {
  SC_COMPONENT(Vehicle)
 public:
  /// The cart shown for the level: the vehicle shown most recently.
  static Ref<Vehicle> current;
  /// Called after every completed gear change with the new gear (-1 reverse);
  /// the one place where the vehicle calls into the game.
  static std::function<void(int gear)>& gearChanged() {
    static std::function<void(int)> hook;
    return hook;
  }

  // Driving parameters, per cart (a garage cart's "driving" in scenes/layout/carts.json).
  float topSpeed = 20;     // units per second
  float acceleration = 8;  // units per second squared at full throttle
  float handling = 1;      // steering response factor
  float steerAngle = 32;   // degrees at full lock
  int gears = 4;           // forward gears
  int cartIndex = -1;      // 0..6: the cart's place in the garage

  // Input, set by the input merger or the driver.
  float throttle = 0;  // -1..1; below 0 reverses once stopped
  float steer = 0;     // -1 (left) .. 1 (right)
  float brake = 0;     // 0..1

  /// Stops the cart at once and holds it; input is ignored until started.
  void killEngine();
  /// Starts the engine; with `immediate` the cart is drivable at once.
  void startEngine(bool immediate);
  /// Whether the engine runs.
  bool engineOn() const { return engineOn_; }
  /// Current speed, units per second (signed along the cart's forward axis).
  float speed() const { return speed_; }
  /// Current gear: -1 reverse, 0 neutral, 1.. forward.
  int gear() const { return gear_; }
  /// The cart's physics body (on its own object), or null.
  Body* body() const;

  void onActivate() override;

  /// Physics-world use: report the measured speed and the gear.
  void setMeasuredSpeed(float s) { speed_ = s; }
  void changeGear(int g);

 private:
  bool engineOn_ = true;
  float speed_ = 0;
  int gear_ = 0;
};

}  // namespace sc

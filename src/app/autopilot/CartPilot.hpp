#pragma once
// The autopilot's driving: from where the cart stands and where it should
// go, the throttle, steer and brake a player would give, one physics-free
// step at a time.
//
//   - steers toward the target relative to the cart's heading;
//   - picks a speed the cart can turn at: lower the sharper the turn ahead,
//     and, for a checkpoint (after which the route may turn), lower near it;
//   - backs out, turning, when the cart is stuck (standing still for a
//     second under throttle) and then passes what stopped it on one side,
//     the other side the next time; backs and turns as well when the target
//     lies close behind (inside the turning circle) or when the cart stops
//     getting closer (circling).

#include "platform/Math.hpp"

namespace sc {

class CartPilot {
 public:
  /// What the player sees of the cart.
  struct Cart {
    Vec3 position{0, 0, 0};  // world, scene units
    Vec3 forward{0, 0, 1};   // world direction the cart faces
    float speed = 0;         // units per second along forward (negative: backing)
    float topSpeed = 0;      // units per second: the cart's own (the pilot counts at least 1)
    float handling = 1;      // the cart's handling factor (garage stat)
  };
  /// Where to go.
  struct Target {
    Vec3 position{0, 0, 0};  // world, scene units
    bool last = false;       // the delivery point: nothing to turn for after it
  };
  /// The input to give: throttle and steer -1..1, brake 0..1.
  struct Command {
    float throttle = 0;
    float steer = 0;
    float brake = 0;
  };

  /// Speed planned on arrival at a checkpoint, units per second.
  static constexpr float kCornerSpeed = 7;
  /// Deceleration planned for slowing down, units per second squared.
  static constexpr float kPlannedDecel = 6;
  /// Slowest speed aimed for while driving forward, units per second.
  static constexpr float kMinSpeed = 3;
  /// Seconds standing still under throttle before backing out.
  static constexpr float kStuckSeconds = 1;
  /// Seconds spent backing out of a stuck place.
  static constexpr float kBackOutSeconds = 1.5f;
  /// Seconds without getting 1 unit closer before backing out (circling).
  static constexpr float kNoProgressSeconds = 8;
  /// A target behind the cart closer than this (units) is reached by backing and turning.
  static constexpr float kTurnRoom = 12;
  /// Distance (units) within which a turn toward the target is made, however far the target.
  static constexpr float kTurnDistance = 12;
  /// Seconds spent passing an obstacle to one side after backing out of it.
  static constexpr float kDetourSeconds = 2.5f;

  /// One step of `dt` game seconds toward `target`.
  Command step(const Cart& cart, const Target& target, float dt);
  /// Forgets the manoeuvre in progress (new scene, nothing to drive to).
  void reset();

  /// Whether the cart is backing out now.
  bool backing() const { return backFor_ > 0; }
  /// Back-out manoeuvres made since the last reset.
  int manoeuvres() const { return manoeuvres_; }
  /// The speed aimed for in the last forward step, units per second.
  float plannedSpeed() const { return planned_; }

  /// Signed turn from the cart's heading to the target, radians; positive clockwise seen from above (steer
  /// right).
  static float headingError(const Cart& cart, Vec3 target);
  /// Speed (units per second) at which the cart can turn `error` radians within `distance` units (at most
  /// kTurnDistance).
  static float turnSpeed(float error, float distance, float handling);

 private:
  void startBackOut(float seconds, float side, bool untilFacing);

  float backFor_ = 0;         // seconds of backing left
  float backSide_ = 1;        // the side (+1 right, -1 left) the nose swings to while backing
  bool untilFacing_ = false;  // stop backing once the nose points at the target
  float backStill_ = 0;       // seconds the backing cart has stood still
  float detourFor_ = 0;       // seconds of passing an obstacle left
  float detourOffset_ = 0;    // radians the aim is turned from the target while passing
  float stuckFor_ = 0;        // seconds standing still under throttle
  int stucks_ = 0;            // times stuck since the last reset
  float bestDistance_ = 0;    // closest to the current target so far
  float sinceProgress_ = 0;   // seconds since bestDistance_ last fell by a unit
  Vec3 lastTarget_{0, 0, 0};
  bool hasTarget_ = false;
  int manoeuvres_ = 0;
  float planned_ = 0;
};

}  // namespace sc

#pragma once
// Driving parameters of the seven carts, ordered as the garage shows their
// stats: acceleration, top speed and handling grow from cart 0 to cart 6.

#include "platform/Vehicle.hpp"

namespace sc {

struct VehicleTuning {
  float topSpeed;      // units per second
  float acceleration;  // units per second squared at full throttle
  float handling;      // grip and steering response factor
  float steerAngle;    // degrees at full lock, at walking pace
  int gears;           // forward gears
};

inline constexpr int kCartCount = 7;

/// The preset of cart `cart` (0..6; others are clamped into that range).
VehicleTuning tuningForCart(int cart);
/// Copies `t` into the driving parameters of `v`.
void applyTuning(const VehicleTuning& t, Vehicle& v);

}  // namespace sc

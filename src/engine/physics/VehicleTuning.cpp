#include "engine/physics/VehicleTuning.hpp"

namespace sc {

namespace {

// Top speeds put a 300-unit town route with its turns at 20-30 s.
constexpr VehicleTuning kCarts[kCartCount] = {
    {12.0f, 5.5f, 1.00f, 30, 4},   // 0
    {13.0f, 6.2f, 1.08f, 31, 4},   // 1
    {14.0f, 6.9f, 1.16f, 32, 4},   // 2
    {15.0f, 7.6f, 1.24f, 33, 5},   // 3
    {16.0f, 8.3f, 1.32f, 34, 5},   // 4
    {17.0f, 9.0f, 1.40f, 35, 5},   // 5
    {18.0f, 10.0f, 1.50f, 36, 6},  // 6
};

}  // namespace

VehicleTuning tuningForCart(int cart) {
  if (cart < 0) cart = 0;
  if (cart >= kCartCount) cart = kCartCount - 1;
  return kCarts[cart];
}

void applyTuning(const VehicleTuning& t, Vehicle& v) {
  v.topSpeed = t.topSpeed;
  v.acceleration = t.acceleration;
  v.handling = t.handling;
  v.steerAngle = t.steerAngle;
  v.gears = t.gears;
}

}  // namespace sc

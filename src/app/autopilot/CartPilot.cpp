#include "app/autopilot/CartPilot.hpp"

#include <algorithm>
#include <cmath>

namespace sc {

namespace {

constexpr float kPi = 3.14159265358979f;

// Sideways acceleration the cart's steering allows (units/s^2), with room to spare.
float lateralGrip(float handling) { return 0.75f * (7 + 3 * std::clamp(handling, 0.2f, 3.0f)); }

float planarDistance(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

}  // namespace

float CartPilot::headingError(const Cart& cart, Vec3 target) {
  float heading = std::atan2(cart.forward.x, cart.forward.z);
  float wanted = std::atan2(target.x - cart.position.x, target.z - cart.position.z);
  float e = wanted - heading;
  while (e > kPi) e -= 2 * kPi;
  while (e < -kPi) e += 2 * kPi;
  return e;
}

float CartPilot::turnSpeed(float error, float distance, float handling) {
  // Turning `error` within `distance` at speed v takes a yaw rate of error*v/distance,
  // and the grip allows lateral/v of it. A far target is turned to within kTurnDistance
  // all the same: on a street the turn has to be made at the crossing.
  float within = std::clamp(distance, 1.0f, kTurnDistance);
  return std::sqrt(lateralGrip(handling) * within / std::max(std::fabs(error), 0.05f));
}

void CartPilot::reset() { *this = CartPilot(); }

void CartPilot::startBackOut(float seconds, float side, bool untilFacing) {
  backFor_ = seconds;
  backSide_ = side;
  untilFacing_ = untilFacing;
  backStill_ = 0;
  stuckFor_ = 0;
  sinceProgress_ = 0;
  detourFor_ = 0;
  ++manoeuvres_;
}

CartPilot::Command CartPilot::step(const Cart& cart, const Target& target, float dt) {
  const float d = planarDistance(cart.position, target.position);
  const float e = headingError(cart, target.position);
  const float towardTarget = e >= 0 ? 1.0f : -1.0f;

  if (!hasTarget_ || planarDistance(lastTarget_, target.position) > 0.5f) {
    hasTarget_ = true;
    lastTarget_ = target.position;
    bestDistance_ = d;
    sinceProgress_ = 0;
    detourFor_ = 0;
  }
  if (d < bestDistance_ - 1) {
    bestDistance_ = d;
    sinceProgress_ = 0;
  } else {
    sinceProgress_ += dt;
  }

  if (backFor_ > 0) {
    backFor_ -= dt;
    backStill_ = std::fabs(cart.speed) < 0.3f ? backStill_ + dt : 0;
    bool facing = untilFacing_ && std::fabs(e) < 0.6f && d > 4;
    if (facing || backStill_ > 0.8f) backFor_ = 0;
    if (backFor_ <= 0 && !untilFacing_) {
      // Out of a stuck place: pass what blocked it on the side the nose swung to.
      detourFor_ = kDetourSeconds;
      detourOffset_ = 0.7f * backSide_;
    }
    // Backing with the wheels turned to one side swings the nose to the other.
    return {-0.8f, -backSide_, 0};
  }

  // Close behind: inside the turning circle, driving on would only circle it.
  if (std::fabs(e) > 1.75f && d < kTurnRoom && cart.speed < 2) {
    startBackOut(3, towardTarget, true);
    return {-0.8f, -backSide_, 0};
  }
  if (sinceProgress_ > kNoProgressSeconds) {
    startBackOut(2, towardTarget, true);
    return {-0.8f, -backSide_, 0};
  }

  float aim = e;
  if (detourFor_ > 0) {
    detourFor_ = d < 8 ? 0 : detourFor_ - dt;
    aim = e + detourOffset_;
  }
  float top = std::max(1.0f, cart.topSpeed);
  float v = std::min(top, turnSpeed(aim, d, cart.handling));
  if (!target.last)
    v = std::min(v, std::sqrt(kCornerSpeed * kCornerSpeed + 2 * kPlannedDecel * std::max(d - 4, 0.0f)));
  v = std::clamp(v, std::min(kMinSpeed, top), top);
  planned_ = v;

  Command c;
  c.steer = std::clamp(aim / 0.35f, -1.0f, 1.0f);
  float u = (v - cart.speed) * 0.5f;
  if (u > 0)
    c.throttle = std::min(1.0f, u + 0.15f);
  else if (u < -0.75f)
    c.brake = std::min(1.0f, -u * 0.4f);

  stuckFor_ = (c.throttle > 0.3f && std::fabs(cart.speed) < 0.5f) ? stuckFor_ + dt : 0;
  if (stuckFor_ >= kStuckSeconds) {
    // Try the target's side first, then the other side, and so on.
    float side = stucks_++ % 2 == 0 ? towardTarget : -towardTarget;
    startBackOut(kBackOutSeconds, side, false);
    return {-0.8f, -backSide_, 0};
  }
  return c;
}

}  // namespace sc

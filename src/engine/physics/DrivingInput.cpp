/*
 * Holds the latest state of each driving input source and combines them on demand. The setters
 * only store values, so nothing reaches a vehicle until apply() or applyTo() calls merged(). A
 * stored state stays in force until its own setter or a clearing call replaces it, which means a
 * missed release keeps the cart driving.
 */
#include "engine/physics/DrivingInput.hpp"

#include <cmath>

#include "platform/Vehicle.hpp"

namespace sc {

namespace {

DrivingInput* gActive = nullptr;

// NaN would pass both comparisons unchanged, so it is turned into 0, which reads as released.
float clampTo(float v, float lo, float hi) {
  if (std::isnan(v)) return 0;
  return v < lo ? lo : (v > hi ? hi : v);
}

// Stick and trigger noise below this reads as released.
float deadZone(float v, float zone) {
  if (std::fabs(v) <= zone) return 0;
  float s = v < 0 ? -1.0f : 1.0f;
  // Rescaled so that output starts from 0 at the zone's edge instead of jumping: with zone 0.15, a
  // stick at 0.575 gives 0.425 / 0.85 = 0.5, and 1 still gives 1.
  return s * (std::fabs(v) - zone) / (1 - zone);
}

// The value of largest magnitude; the first of equals wins.
float strongest(std::initializer_list<float> values) {
  float best = 0;
  for (float v : values)
    if (std::fabs(v) > std::fabs(best)) best = v;
  return best;
}

}  // namespace

DrivingInput::DrivingInput(const TouchControls& touch) : touch_(touch) { gActive = this; }

DrivingInput::~DrivingInput() {
  // A newer input may have taken over the pointer; destroying an older one must leave it alone.
  if (gActive == this) gActive = nullptr;
}

DrivingInput* DrivingInput::active() { return gActive; }

void DrivingInput::setKeyboard(bool up, bool down, bool left, bool right, bool brake) {
  kbUp_ = up;
  kbDown_ = down;
  kbLeft_ = left;
  kbRight_ = right;
  kbBrake_ = brake;
}

void DrivingInput::setPad(float stickX, float rightTrigger, float leftTrigger, bool brakeButton) {
  float steer = deadZone(clampTo(stickX, -1, 1), 0.15f);
  float throttle = deadZone(clampTo(rightTrigger, 0, 1), 0.05f) - deadZone(clampTo(leftTrigger, 0, 1), 0.05f);
  // Shares controller_ with direct setController calls, so whichever came last replaces all three
  // values.
  setController(throttle, steer, brakeButton ? 1.0f : 0.0f);
}

void DrivingInput::setController(float throttle, float steer, float brake) {
  controller_ = {clampTo(throttle, -1, 1), clampTo(steer, -1, 1), clampTo(brake, 0, 1)};
}

void DrivingInput::clearPad() { controller_ = {}; }

void DrivingInput::setRaceButton(bool held) { race_ = held; }
void DrivingInput::setBrakeButton(bool held) { brakeButton_ = held; }
void DrivingInput::setSteerLeftButton(bool held) { left_ = held; }
void DrivingInput::setSteerRightButton(bool held) { right_ = held; }
void DrivingInput::releaseButtons() { race_ = brakeButton_ = left_ = right_ = false; }

DrivingInput::Merged DrivingInput::merged() const {
  auto b = [](bool on) { return on ? 1.0f : 0.0f; };
  float touchThrottle = clampTo(touch_.axis("Vertical", "HControls"), -1, 1);
  float touchSteer = clampTo(touch_.axis("Horizontal", "HControls"), -1, 1);
  Merged m;
  // Opposites within one source do cancel: up and down held together give 0, leaving the other
  // sources to decide.
  m.throttle =
      strongest({controller_.throttle, b(kbUp_) - b(kbDown_), b(race_) - b(brakeButton_), touchThrottle});
  m.steer = strongest({controller_.steer, b(kbRight_) - b(kbLeft_), b(right_) - b(left_), touchSteer});
  m.brake = std::fmax(controller_.brake, b(kbBrake_));
  return m;
}

void DrivingInput::apply() const {
  if (Vehicle* v = Vehicle::current.get()) applyTo(*v);
}

void DrivingInput::applyTo(Vehicle& v) const {
  Merged m = merged();
  v.throttle = m.throttle;
  v.steer = m.steer;
  v.brake = m.brake;
}

}  // namespace sc

/*
 * Keeps four held flags and, on every press or release, sends all four to the active DrivingInput,
 * so its button state follows this component's.
 */
#include "engine/physics/CartPedals.hpp"

#include "engine/physics/DrivingInput.hpp"

namespace sc {

void CartPedals::push() {
  DrivingInput* in = DrivingInput::active();
  // With no active input the change stays in the flags, and the next push that finds one delivers
  // it.
  if (!in) return;
  in->setRaceButton(race_);
  in->setBrakeButton(brake_);
  in->setSteerLeftButton(left_);
  in->setSteerRightButton(right_);
}

void CartPedals::pressRace() {
  race_ = true;
  push();
}
void CartPedals::releaseRace() {
  race_ = false;
  push();
}
void CartPedals::pressBrake() {
  brake_ = true;
  push();
}
void CartPedals::releaseBrake() {
  brake_ = false;
  push();
}
void CartPedals::pressLeft() {
  left_ = true;
  push();
}
void CartPedals::releaseLeft() {
  left_ = false;
  push();
}
void CartPedals::pressRight() {
  right_ = true;
  push();
}
void CartPedals::releaseRight() {
  right_ = false;
  push();
}

void CartPedals::onDeactivate() {
  // With nothing held there is no push, since four false values would release buttons that another
  // instance may be holding.
  if (!race_ && !brake_ && !left_ && !right_) return;
  race_ = brake_ = left_ = right_ = false;
  push();
}

void CartPedals::onTeardown() { onDeactivate(); }

SC_REGISTER(CartPedals) {
  SC_METHOD(pressRace);
  SC_METHOD(releaseRace);
  SC_METHOD(pressBrake);
  SC_METHOD(releaseBrake);
  SC_METHOD(pressLeft);
  SC_METHOD(releaseLeft);
  SC_METHOD(pressRight);
  SC_METHOD(releaseRight);
}

}  // namespace sc

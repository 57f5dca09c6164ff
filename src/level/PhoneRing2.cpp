/*
 * Shows one picture at the start, then queues a delayed hide of the other two from each frame.
 */
#include "level/PhoneRing2.hpp"

#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

void PhoneRing2::onFirstRun() { sc::show(SC_GIVEN(Call1)); }

void PhoneRing2::everyFrame() { schedule("t1", 0.5f); }

void PhoneRing2::t1() {
  sc::hide(SC_GIVEN(Call3));
  sc::hide(SC_GIVEN(Call2));
}

SC_REGISTER(PhoneRing2) {
  SC_FIELD(Call1);
  SC_FIELD(Call3);
  SC_FIELD(Call2);
  SC_METHOD(t1);
}

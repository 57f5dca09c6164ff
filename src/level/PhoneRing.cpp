#include "level/PhoneRing.hpp"

#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

void PhoneRing::onFirstRun() { sc::show(SC_GIVEN(Call1)); }

// One more pending call per frame: from 0.2 s on the second picture is held.
void PhoneRing::everyFrame() { schedule("t1", 0.2f); }

void PhoneRing::t1() {
  sc::hide(SC_GIVEN(Call1));
  sc::show(SC_GIVEN(Call2));
}

SC_REGISTER(PhoneRing) {
  SC_FIELD(Call1);
  SC_FIELD(Call2);
  SC_METHOD(t1);
}

#include "level/PhoneRing.hpp"

#include "platform/SceneObject.hpp"

void PhoneRing::onFirstRun() { Call1->show(); }

// One more pending call per frame: from 0.2 s on the second picture is held.
void PhoneRing::everyFrame() { schedule("t1", 0.2f); }

void PhoneRing::t1() {
  Call1->hide();
  Call2->show();
}

SC_REGISTER(PhoneRing) {
  SC_FIELD(Call1);
  SC_FIELD(Call2);
  SC_METHOD(t1);
}

#include "level/PhoneRing2.hpp"

#include "platform/SceneObject.hpp"

void PhoneRing2::onFirstRun() { Call1->show(); }

void PhoneRing2::everyFrame() { schedule("t1", 0.5f); }

void PhoneRing2::t1() {
  Call3->hide();
  Call2->hide();
}

SC_REGISTER(PhoneRing2) {
  SC_FIELD(Call1);
  SC_FIELD(Call3);
  SC_FIELD(Call2);
  SC_METHOD(t1);
}

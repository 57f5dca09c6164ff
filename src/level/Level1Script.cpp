/*
 * Drives one call by showing and hiding scene objects. The first run schedules the call, then
 * Receive() starts the route, or Busy() shows a notice and schedules the swap to the second level
 * object.
 */
#include "level/Level1Script.hpp"

#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

// Methods are scheduled by name, so renaming one means changing its string too.
void Level1Script::onFirstRun() { schedule("Call_Santa", 7.0f); }

void Level1Script::Call_Santa() {
  sc::show(SC_GIVEN(CallPanel));
  sc::show(SC_GIVEN(LevelComplete));
}

// LevelComplete, shown with the call, stays shown here; Busy() hides it.
void Level1Script::Receive() {
  sc::show(SC_GIVEN(TimePannel));
  sc::show(SC_GIVEN(Arrow));
  sc::show(SC_GIVEN(PointCollision));
  sc::show(SC_GIVEN(Time));
  sc::hide(SC_GIVEN(MapCamera));
  sc::hide(SC_GIVEN(CallPanel));
}

void Level1Script::Busy() {
  sc::hide(SC_GIVEN(MapCamera));
  sc::hide(SC_GIVEN(CallPanel));
  sc::hide(SC_GIVEN(LevelComplete));
  sc::show(SC_GIVEN(OpenClosePannel));
  schedule("Test", 2.0f);
}

void Level1Script::Test() {
  sc::show(SC_GIVEN(Level2));
  sc::hide(SC_GIVEN(Level1));
  sc::hide(SC_GIVEN(OpenClosePannel));
}

void Level1Script::t2() {}

SC_REGISTER(Level1Script) {
  SC_FIELD(TimePannel);
  SC_FIELD(OpenClosePannel);
  SC_FIELD(Time);
  SC_FIELD(MapCamera);
  SC_FIELD(CallPanel);
  SC_FIELD(LevelComplete);
  SC_FIELD(Level1);
  SC_FIELD(Level2);
  SC_FIELD(Arrow);
  SC_FIELD(PointCollision);
  SC_METHOD(Call_Santa);
  SC_METHOD(Receive);
  SC_METHOD(Busy);
  SC_METHOD(Test);
  SC_METHOD(t2);
}

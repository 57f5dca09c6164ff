#include "level/Level1Script.hpp"

#include "platform/SceneObject.hpp"

void Level1Script::onFirstRun() { schedule("Call_Santa", 7.0f); }

void Level1Script::Call_Santa() {
  CallPanel->show();
  LevelComplete->show();
}

void Level1Script::Receive() {
  TimePannel->show();
  Arrow->show();
  PointCollision->show();
  Time->show();
  MapCamera->hide();
  CallPanel->hide();
}

void Level1Script::Busy() {
  MapCamera->hide();
  CallPanel->hide();
  LevelComplete->hide();
  OpenClosePannel->show();
  schedule("Test", 2.0f);
}

void Level1Script::Test() {
  Level2->show();
  Level1->hide();
  OpenClosePannel->hide();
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

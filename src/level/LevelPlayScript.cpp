#include "level/LevelPlayScript.hpp"

#include "level/LevelController.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Vehicle.hpp"

sc::Ref<LevelPlayScript> LevelPlayScript::instance;

namespace {
constexpr float kCallDelay = 6.0f;        // s from the level's start or a decline to the call
constexpr float kCallAfterResume = 4.0f;  // s from a resume to the call's return
}  // namespace

void LevelPlayScript::onFirstRun() {
  schedule("SetCallPanelActive", kCallDelay);
  instance = this;
}

void LevelPlayScript::SetCallPanelActive() {
  if (isCalPanel) return;
  sc::Vehicle::current->killEngine();
  isCalPanel = true;
  LevelComplete->show();
  if (LevelController* level = levelControllerOf(*this)) level->CallPanelStatus(true);
}

void LevelPlayScript::Receive() {
  sc::Vehicle::current->startEngine(true);
  MapCamera->hide();
  if (LevelController* level = levelControllerOf(*this)) {
    level->CallPanelStatus(false);
    level->DisplayTime();
  }
}

void LevelPlayScript::Busy() {
  sc::Vehicle::current->startEngine(true);
  isCalPanel = false;
  MapCamera->hide();
  if (LevelController* level = levelControllerOf(*this)) level->CallPanelStatus(false);
  LevelComplete->hide();
  schedule("SetCallPanelActive", kCallDelay);
}

void LevelPlayScript::RiceveOnResume() {
  sc::Vehicle::current->startEngine(true);
  isCalPanel = false;
  MapCamera->hide();
  if (LevelController* level = levelControllerOf(*this); level && level->callPanel())
    level->callPanel()->hide();
  LevelComplete->hide();
  object()->hide();
  // Scheduled calls run while the object is hidden, so the call still returns.
  schedule("SetCallPanelActive", kCallAfterResume);
}

void LevelPlayScript::SetActiveNextLevel() {
  if (LevelController* level = levelControllerOf(*this)) level->LoadingPanelStatus(false);
}

SC_REGISTER(LevelPlayScript) {
  SC_STATIC(instance);
  SC_FIELD(MapCamera);
  SC_FIELD(LevelComplete);
  SC_FIELD(isCalPanel);
  SC_METHOD(SetCallPanelActive);
  SC_METHOD(Receive);
  SC_METHOD(Busy);
  SC_METHOD(RiceveOnResume);
  SC_METHOD(SetActiveNextLevel);
}

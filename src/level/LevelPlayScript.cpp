#include "level/LevelPlayScript.hpp"

#include "level/LevelManager.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Vehicle.hpp"

sc::Ref<LevelPlayScript> LevelPlayScript::instance;

namespace {
constexpr float kCallDelay = 6.0f;         // s from the level's start or a decline to the call
constexpr float kCallAfterResume = 4.0f;   // s from a resume to the call's return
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
  LevelManager::Instance->CallPanelStatus(true);
}

void LevelPlayScript::Receive() {
  sc::Vehicle::current->startEngine(true);
  MapCamera->hide();
  LevelManager::Instance->CallPanelStatus(false);
  LevelManager::Instance->DisplayTime();
}

void LevelPlayScript::Busy() {
  sc::Vehicle::current->startEngine(true);
  isCalPanel = false;
  MapCamera->hide();
  LevelManager::Instance->CallPanelStatus(false);
  LevelComplete->hide();
  schedule("SetCallPanelActive", kCallDelay);
}

void LevelPlayScript::RiceveOnResume() {
  sc::Vehicle::current->startEngine(true);
  isCalPanel = false;
  MapCamera->hide();
  LevelManager::Instance->callpanel->hide();
  LevelComplete->hide();
  object()->hide();
  // Scheduled calls run while the object is hidden, so the call still returns.
  schedule("SetCallPanelActive", kCallAfterResume);
}

void LevelPlayScript::SetActiveNextLevel() { LevelManager::Instance->LoadingPanelStatus(false); }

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

/*
 * Times the child's call and stops the cart while it rings. SetCallPanelActive is the only way a
 * call opens; an answer ends the cycle, while a decline or a resume clears isCalPanel and
 * schedules another ring. The panel belongs to the level controller, which forwards its buttons
 * here and is called back to show or hide it.
 */
#include "level/LevelPlayScript.hpp"

#include "level/LevelController.hpp"
#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Vehicle.hpp"

sc::Ref<LevelPlayScript> LevelPlayScript::instance;

namespace {
constexpr float kCallDelay = 6.0f;        // s from the level's start or a decline to the call
constexpr float kCallAfterResume = 4.0f;  // s from a resume to the call's return
}  // namespace

sc::Vehicle* LevelPlayScript::currentCart() const {
  return sc::givenOnce(sc::Vehicle::current, *this, "Vehicle.current");
}

void LevelPlayScript::onFirstRun() {
  schedule("SetCallPanelActive", kCallDelay);
  instance = this;
}

void LevelPlayScript::SetCallPanelActive() {
  // The flag stays true after an answer, so a ring still pending at that moment does nothing.
  if (isCalPanel) return;
  if (sc::Vehicle* cart = currentCart()) cart->killEngine();
  isCalPanel = true;
  sc::show(SC_GIVEN(LevelComplete));
  if (LevelController* level = levelControllerOf(*this)) level->CallPanelStatus(true);
}

// Leaves isCalPanel set on purpose of the guard above: an answered call must not ring again.
void LevelPlayScript::Receive() {
  if (sc::Vehicle* cart = currentCart()) cart->startEngine(true);
  sc::hide(SC_GIVEN(MapCamera));
  if (LevelController* level = levelControllerOf(*this)) {
    level->CallPanelStatus(false);
    level->DisplayTime();
  }
}

void LevelPlayScript::Busy() {
  if (sc::Vehicle* cart = currentCart()) cart->startEngine(true);
  // Cleared before the next ring is scheduled, because SetCallPanelActive returns at once while it
  // is true.
  isCalPanel = false;
  sc::hide(SC_GIVEN(MapCamera));
  if (LevelController* level = levelControllerOf(*this)) level->CallPanelStatus(false);
  sc::hide(SC_GIVEN(LevelComplete));
  schedule("SetCallPanelActive", kCallDelay);
}

void LevelPlayScript::RiceveOnResume() {
  if (sc::Vehicle* cart = currentCart()) cart->startEngine(true);
  isCalPanel = false;
  sc::hide(SC_GIVEN(MapCamera));
  if (LevelController* level = levelControllerOf(*this); level && level->callPanel())
    level->callPanel()->hide();
  sc::hide(SC_GIVEN(LevelComplete));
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

/*
 * Shows one entry of Arrows, picked by the stored LevelIndex in ArrowOn and fixed at entry 1 in
 * ArrowOn2, while Instance refers to the component whose first run came last.
 */
#include "level/ArrowDirection.hpp"

#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"

sc::Ref<ArrowDirection> ArrowDirection::Instance;

void ArrowDirection::onFirstRun() { Instance = this; }

void ArrowDirection::ArrowOn() {
  getLevel = sc::store().readInt("LevelIndex");
  if (sc::SceneObject* arrow = sc::entry(Arrows, getLevel, "LevelIndex")) arrow->show();
}

void ArrowDirection::ArrowOn2() {
  // The stored value is kept in the field but plays no part in the choice below.
  getLevel2 = sc::store().readInt("LevelIndex2");
  // Every Parking level uses the same arrow.
  if (sc::SceneObject* arrow = sc::entry(Arrows, 1, "ArrowDirection.Arrows")) arrow->show();
}

SC_REGISTER(ArrowDirection) {
  SC_STATIC(Instance);
  SC_FIELD(Arrows);
  SC_FIELD(getLevel);
  SC_FIELD(getLevel2);
  SC_METHOD(ArrowOn);
  SC_METHOD(ArrowOn2);
}

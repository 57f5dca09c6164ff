#include "level/ArrowDirection.hpp"

#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"

sc::Ref<ArrowDirection> ArrowDirection::Instance;

void ArrowDirection::onFirstRun() { Instance = this; }

void ArrowDirection::ArrowOn() {
  getLevel = sc::store().readInt("LevelIndex");
  if (getLevel < 0 || static_cast<size_t>(getLevel) >= Arrows.size()) return;
  Arrows[static_cast<size_t>(getLevel)]->show();
}

void ArrowDirection::ArrowOn2() {
  getLevel2 = sc::store().readInt("LevelIndex2");
  Arrows[1]->show();
}

SC_REGISTER(ArrowDirection) {
  SC_STATIC(Instance);
  SC_FIELD(Arrows);
  SC_FIELD(getLevel);
  SC_FIELD(getLevel2);
  SC_METHOD(ArrowOn);
  SC_METHOD(ArrowOn2);
}

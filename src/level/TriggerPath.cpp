#include "level/TriggerPath.hpp"

#include <string>

#include "level/SantaControl.hpp"
#include "level/SantaPosition.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/SceneObject.hpp"

namespace {

constexpr TriggerPathRow kRows[] = {
    // own, next, freezes placement, "t1" delay, "t2" delay
    {2, 3, false, 4.0f, 4.0f}, {3, 4, false, 4.0f, 4.0f},  {4, 5, false, 4.0f, 4.0f},
    {5, 6, false, 4.0f, 4.0f}, {6, 7, false, 4.0f, 4.0f},  {7, 8, false, 4.0f, 4.0f},
    {8, 9, false, 4.0f, 4.0f}, {9, 10, false, 4.0f, 4.0f}, {10, 1, true, 4.0f, 4.0f},
};

// The member list is the same for every member; only the two level field names differ.
template <class T>
void describeMember(sc::TypeBuilder<T>& b, int n) {
  using Slot = sc::SceneObject* T::*;
  using Method = void (T::*)();
  const TriggerPathRow& r = TriggerPath::row(n);
  b.field("Clock", static_cast<Slot>(&TriggerPath::Clock));
  b.field("Arrow", static_cast<Slot>(&TriggerPath::Arrow));
  b.field("Sweep", static_cast<Slot>(&TriggerPath::Sweep));
  b.field("Boy", static_cast<Slot>(&TriggerPath::Boy));
  b.field("Station", static_cast<Slot>(&TriggerPath::Station));
  b.field("LevelPointCollisiion", static_cast<Slot>(&TriggerPath::LevelPointCollisiion));
  b.field("Santa", static_cast<Slot>(&TriggerPath::Santa));
  b.field("Gift", static_cast<Slot>(&TriggerPath::Gift));
  b.field("WellPlayed", static_cast<Slot>(&TriggerPath::WellPlayed));
  b.field(("Level" + std::to_string(r.own)).c_str(), static_cast<Slot>(&TriggerPath::ownLevel));
  b.field(("Level" + std::to_string(r.next)).c_str(), static_cast<Slot>(&TriggerPath::nextLevel));
  b.method("t1", static_cast<Method>(&TriggerPath::t1));
  b.method("t2", static_cast<Method>(&TriggerPath::t2));
}

}  // namespace

const TriggerPathRow& TriggerPath::row(int n) { return kRows[n - 2]; }

void TriggerPath::onTriggerEntry(const sc::Contact& contact) {
  if (!contact.object || contact.object->tag() != "Player") return;
  if (row_.freezesPlacement) nextLevel->find<SantaPosition>()->setEnabled(false);
  object()->find<sc::BoxVolume>()->setEnabled(false);
  Gift->show();
  Santa->find<SantaControl>()->setEnabled(false);
  schedule("t1", row_.firstDelay);
}

void TriggerPath::t1() {
  Sweep->hide();
  Station->hide();
  Boy->hide();
  Arrow->hide();
  Gift->hide();
  WellPlayed->show();
  Clock->hide();
  schedule("t2", row_.secondDelay);
}

void TriggerPath::t2() {
  LevelPointCollisiion->hide();
  WellPlayed->hide();
  Santa->find<SantaControl>()->setEnabled(true);
  Boy->show();
  nextLevel->show();
  Sweep->show();
  Station->show();
  Arrow->hide();
  ownLevel->hide();
}

SC_REGISTER(TriggerPath2) { describeMember(b, 2); }
SC_REGISTER(TriggerPath3) { describeMember(b, 3); }
SC_REGISTER(TriggerPath4) { describeMember(b, 4); }
SC_REGISTER(TriggerPath5) { describeMember(b, 5); }
SC_REGISTER(TriggerPath6) { describeMember(b, 6); }
SC_REGISTER(TriggerPath7) { describeMember(b, 7); }
SC_REGISTER(TriggerPath8) { describeMember(b, 8); }
SC_REGISTER(TriggerPath9) { describeMember(b, 9); }
SC_REGISTER(TriggerPath10) { describeMember(b, 10); }

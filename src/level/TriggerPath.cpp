/*
 * Runs one on-foot delivery and hands over to the next level object. A player entry shows the
 * gift, locks steering and starts two chained delays: the first call swaps the scenery for the
 * congratulation, the second restores steering and scenery and switches level objects. The table
 * row bound at construction supplies the delays and level numbers, and registration uses the same
 * row to name the level fields.
 */
#include "level/TriggerPath.hpp"

#include <string>

#include "level/SantaControl.hpp"
#include "level/SantaPosition.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

namespace {

// Rows are in order of own number without gaps, because row() computes the position from it. The
// last row leads back to level object 1, which has no row of its own.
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
  // The fields and methods belong to the base class, so the casts turn their pointers into
  // pointers to members of T, the type the builder takes.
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
  // Member 2 registers ownLevel as "Level2" and nextLevel as "Level3"; member 10 registers them as
  // "Level10" and "Level1".
  b.field(TriggerPath::levelField(r.own).c_str(), static_cast<Slot>(&TriggerPath::ownLevel));
  b.field(TriggerPath::levelField(r.next).c_str(), static_cast<Slot>(&TriggerPath::nextLevel));
  b.method("t1", static_cast<Method>(&TriggerPath::t1));
  b.method("t2", static_cast<Method>(&TriggerPath::t2));
}

}  // namespace

// Member 2 reads index 0 and member 10 reads index 8. Nothing checks the range, so n must be 2-10.
const TriggerPathRow& TriggerPath::row(int n) { return kRows[n - 2]; }

std::string TriggerPath::levelField(int n) { return "Level" + std::to_string(n); }

void TriggerPath::setControl(bool on) {
  if (sc::SceneObject* santa = SC_GIVEN(Santa))
    if (auto* control = sc::given(santa->find<SantaControl>(), santa->name(), "SantaControl"))
      control->setEnabled(on);
}

void TriggerPath::onTriggerEntry(const sc::Contact& contact) {
  if (!contact.object || contact.object->tag() != "Player") return;
  if (row_.freezesPlacement)
    if (sc::SceneObject* next = sc::givenOnce(nextLevel, *this, levelField(row_.next)))
      if (auto* placement = sc::given(next->find<SantaPosition>(), next->name(), "SantaPosition"))
        placement->setEnabled(false);
  // Switching the volume off makes the entry count once.
  if (auto* box = object()->find<sc::BoxVolume>()) box->setEnabled(false);
  sc::show(SC_GIVEN(Gift));
  // Steering stays off until t2, 8 s later with the present delays of 4 s each.
  setControl(false);
  schedule("t1", row_.firstDelay);
}

// Sweep, Station and Boy are hidden only for the congratulation; t2 shows them again.
void TriggerPath::t1() {
  sc::hide(SC_GIVEN(Sweep));
  sc::hide(SC_GIVEN(Station));
  sc::hide(SC_GIVEN(Boy));
  sc::hide(SC_GIVEN(Arrow));
  sc::hide(SC_GIVEN(Gift));
  sc::show(SC_GIVEN(WellPlayed));
  sc::hide(SC_GIVEN(Clock));
  schedule("t2", row_.secondDelay);
}

void TriggerPath::t2() {
  sc::hide(SC_GIVEN(LevelPointCollisiion));
  sc::hide(SC_GIVEN(WellPlayed));
  setControl(true);
  sc::show(SC_GIVEN(Boy));
  sc::show(sc::givenOnce(nextLevel, *this, levelField(row_.next)));
  sc::show(SC_GIVEN(Sweep));
  sc::show(SC_GIVEN(Station));
  sc::hide(SC_GIVEN(Arrow));
  // The own level object goes last, after the next one has been shown.
  sc::hide(sc::givenOnce(ownLevel, *this, levelField(row_.own)));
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

/*
 * Decides at the first run whether a spin is due, by comparing stored day numbers with today's. A
 * press on the button pays the prize and advances the stored sequence before the wheel turns, so
 * the landing only reveals a result already settled. The frame step drives the wheel through its
 * speed phases and then arms the pointer, whose trigger stops the wheel on a matching label. Once
 * the button is no longer interactable, the physics step shows the time left to midnight.
 */
#include "menu/CollionEnter.hpp"

#include <array>
#include <string>

#include "menu/MainMenuScript.hpp"
#include "platform/AnimationController.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/Checked.hpp"
#include "platform/PushButton.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "platform/TextLabel.hpp"

namespace {

struct DayPrize {
  const char* text;
  int32_t coins;
};

// The seven-day reward sequence, by "timetoSpin" 1-7; each spin moves one step.
constexpr std::array<DayPrize, 7> kDayPrizes{{
    {"50", 50},
    {"100", 100},
    {"50", 50},
    {"200", 200},
    {"300", 300},
    {"500", 500},
    {"1000", 1000},
}};

int32_t today() { return static_cast<int32_t>(sc::localClock().now().dayNumber()); }

// A missing label is skipped, so callers pass optional fields unchecked.
void setShown(sc::TextLabel* label, bool on) {
  if (label && label->object()) label->object()->setShown(on);
}

void makeDue(sc::PushButton* button) {
  if (!button) return;
  button->interactable = true;
  if (auto* a = button->object()->find<sc::AnimationController>()) a->setEnabled(true);
}

void setPointerArmed(sc::SceneObject* pointer, bool on) {
  if (auto* box = pointer ? pointer->find<sc::BoxVolume>() : nullptr) box->setEnabled(on);
}

// A day counter outside 1-7 (past the count, or a clock set back) starts over at 1.
int32_t counterShown(int64_t n) { return n > 7 || n < 1 ? 1 : static_cast<int32_t>(n); }

// Days since the stored "SpinDay", in 64 bits: any stored value gives a difference without overflow.
int64_t daysSinceSpinDay(int32_t day) { return static_cast<int64_t>(day) - sc::store().readInt("SpinDay"); }

}  // namespace

void CollionEnter::showDayCounter(int32_t n) {
  if (NextDay) NextDay->text = std::to_string(n) + " : DAY REWARD";
}

void CollionEnter::onFirstRun() {
  sc::SettingsStore& store = sc::store();
  if (!store.hasKey("CurrentDay")) {
    store.writeInt("timetoSpin", 1);
    day = today();
    store.writeInt("CurrentDay", day);
    makeDue(SpinButton);
    setShown(CLIKtEXT, true);
    // Yesterday as the start makes the day difference 1, so the counter below opens at day 1.
    store.writeInt("SpinDay", day - 1);
    ONCE = true;
  }
  day = today();
  // A stored day later than tomorrow was written under a clock that was wrong (set years ahead):
  // a new count starts today. A clock set back by one day still gives no spin.
  if (const int32_t stored = store.readInt("CurrentDay"); static_cast<int64_t>(stored) > int64_t{day} + 1) {
    sc::warn("CurrentDay = " + std::to_string(stored) + " is later than tomorrow (" +
             std::to_string(day + 1) + "): the clock was wrong, a new count starts today");
    // Yesterday's number makes the next comparison true, so the spin falls due in this same run.
    store.writeInt("CurrentDay", day - 1);
    store.writeInt("SpinDay", day - 1);
  }
  if (store.readInt("CurrentDay") < day) {
    makeDue(SpinButton);
    store.writeInt("CurrentDay", day);
    ONCE = true;
  }
  if (SpinButton && SpinButton->interactable) {
    // If SpinDay lies 8 days back, n is 8: the count restarts at 1 and SpinDay moves to yesterday,
    // so tomorrow gives 2.
    int64_t n = daysSinceSpinDay(day);
    if (n > 7) {
      n = 1;
      store.writeInt("SpinDay", day - 1);
    }
    showDayCounter(counterShown(n));
    setShown(CLIKtEXT, true);
  } else {
    setShown(CLIKtEXT, false);
    // With today's spin used, the counter shows the coming day: a difference of 2 shows 3, and 7
    // gives 8, which wraps to 1.
    showDayCounter(counterShown(daysSinceSpinDay(day) + 1));
  }
}

void CollionEnter::spin(sc::AnimationController* ANIM) {
  if (ANIM) ANIM->setEnabled(false);
  spinangle = 360;
  // Disarmed so that segments passing during the speed phases do not count as a landing;
  // everyFrame arms it again.
  setPointerArmed(spinhandler, false);
  spinspeed = sc::random().range(1.0f, 5.0f);
  SpinCheck = false;
  SpinStopcheck = false;
  setShown(SpinDeilyCoins, false);
  setShown(CLIKtEXT, false);
  // A position outside the sequence reads as its start, so the wheel pays again.
  const int32_t position = sc::storedOr("timetoSpin", 1, 7, 1);
  const DayPrize& prize = kDayPrizes[static_cast<size_t>(position - 1)];
  // Position 3 pays 50 and stores 4; position 7 pays 1000 and stores 1.
  sc::store().writeInt("timetoSpin", position == 7 ? 1 : position + 1);
  if (SpinDeilyCoins) SpinDeilyCoins->text = prize.text;
  // The saturating sum keeps a very large balance from overflowing.
  sc::store().writeInt("TotalSP", sc::saturatingAdd(sc::store().readInt("TotalSP"), prize.coins));
  if (ClamText && SpinDeilyCoins) ClamText->text = SpinDeilyCoins->text;
  if (MainMenuScript* menu = MainMenuScript::Instance.get()) menu->showCoins();
}

// A start at 2.0 falls to about -0.3 in some 230 frames, so the wheel ends up turning backwards,
// then rises to about 0.3 in some 60 more. The two flags keep a finished phase from starting
// again. The wheel then turns on at that speed, about 108 degrees per second, until the pointer
// meets the prize.
void CollionEnter::everyFrame() {
  // The 0.01 steps are per frame, not per second.
  if (spinspeed > -0.3f && !SpinCheck) {
    spinspeed -= 0.01f;
  } else if (spinspeed < 0.3f && !SpinStopcheck) {
    SpinCheck = true;
    spinspeed += 0.01f;
  } else {
    SpinStopcheck = true;
    setPointerArmed(spinhandler, true);
  }
  if (SpinRing) {
    sc::Transform& t = SpinRing->transform();
    const float degrees = spinangle * spinspeed * sc::time().frameTime();
    // Multiplying on the right turns the wheel about its own z axis, however it is tilted.
    t.setLocalRotation(t.localRotation() * glm::angleAxis(degrees * sc::kDegToRad, sc::Vec3(0, 0, 1)));
  }
}

void CollionEnter::physicsStep() {
  // CountdownLabel is a scene object, not a text label, so this call resolves to sc::setShown
  // through its argument type, not to the helper above.
  setShown(CountdownLabel, SpinButton && !SpinButton->interactable);
  if (!SpinButton || SpinButton->interactable) return;
  const int left = sc::localClock().now().secondsToMidnight();
  // 3725 s left gives 1, 2 and 5, shown as "1:2:5" without leading zeros.
  Hourcur = left / 3600;
  Mintcur = left % 3600 / 60;
  scecur = left % 60;
  if (ReminingTime)
    ReminingTime->text =
        std::to_string(Hourcur) + ":" + std::to_string(Mintcur) + ":" + std::to_string(scecur);
}

void CollionEnter::onTriggerEntry(const sc::Contact& other) {
  sc::SceneObject* labelObject = other.object ? other.object->child(0) : nullptr;
  sc::TextLabel* label = labelObject ? labelObject->find<sc::TextLabel>() : nullptr;
  // The comparison is by text, so a prize of "50" can land on any segment with that label. ONCE
  // limits the landing to one per due spin.
  if (!label || !SpinDeilyCoins || label->text != SpinDeilyCoins->text || !ONCE) return;
  // After a spin both phase flags are set by now, so everyFrame leaves the speed at 0.
  spinspeed = 0;
  setShown(SpinDeilyCoins, true);
  labelObject->hide();
  if (MainMenuScript* menu = MainMenuScript::Instance.get()) menu->ClamPanalFun();
  setPointerArmed(spinhandler, false);
  // This also starts the countdown in physicsStep.
  if (SpinButton) SpinButton->interactable = false;
  showDayCounter(counterShown(daysSinceSpinDay(day) + 1));
  ONCE = false;
}

SC_REGISTER(CollionEnter) {
  SC_FIELD(SpinDeilyCoins);
  SC_FIELD(SpinRing);
  SC_FIELD(spinhandler);
  SC_FIELD(SpinButton);
  SC_FIELD(spinspeed);
  SC_FIELD(spinangle);
  SC_FIELD(SpinCheck);
  SC_FIELD(SpinStopcheck);
  SC_FIELD(day);
  SC_FIELD(Hourcur);
  SC_FIELD(Mintcur);
  SC_FIELD(scecur);
  SC_FIELD(ReminingTime);
  SC_FIELD(CountdownLabel);
  SC_FIELD(NextDay);
  SC_FIELD(ClamText);
  SC_FIELD(CLIKtEXT);
  SC_FIELD(ONCE);
  SC_METHOD(spin);
}

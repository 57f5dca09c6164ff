#pragma once
// The daily spin wheel: due once per local day, pays the next prize of a
// seven-day sequence at the press, then turns until a segment carrying the
// prize's label meets the pointer.

#include <cstdint>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
class TextLabel;
class PushButton;
class AnimationController;
}  // namespace sc

class CollionEnter : public sc::Component {
  SC_COMPONENT(CollionEnter)
 public:
  sc::TextLabel* SpinDeilyCoins = nullptr;  // the prize text; landing compares segment labels with it
  sc::SceneObject* SpinRing = nullptr;      // the wheel, turned about its own z axis
  sc::SceneObject* spinhandler = nullptr;   // the pointer, with a box trigger
  sc::PushButton* SpinButton = nullptr;     // bound to `spin`
  float spinspeed = 0;                      // speed factor; negative turns backwards
  float spinangle = 0;                      // degrees per second at factor 1
  bool SpinCheck = false;                   // the slowing phase is over
  bool SpinStopcheck = true;                // the speeding-up phase is over
  int32_t day = 0;                          // today's day number (days since 1970-01-01, local)
  int32_t Hourcur = 0;
  int32_t Mintcur = 0;
  int32_t scecur = 0;
  sc::TextLabel* ReminingTime = nullptr;      // countdown to local midnight
  sc::SceneObject* CountdownLabel = nullptr;  // says what the countdown counts to; shown while it runs
  sc::TextLabel* NextDay = nullptr;           // "n : DAY REWARD"
  sc::TextLabel* ClamText = nullptr;          // prize text on the claim panel
  sc::TextLabel* CLIKtEXT = nullptr;          // tap hint while a spin is due
  bool ONCE = false;                          // a spin is due and has not landed yet

  void onFirstRun() override;
  void everyFrame() override;
  void physicsStep() override;
  void onTriggerEntry(const sc::Contact& other) override;

  /// Pays the day's prize and sets the wheel turning; `ANIM` is stopped.
  void spin(sc::AnimationController* ANIM);

 private:
  void showDayCounter(int32_t n);
};

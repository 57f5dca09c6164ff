#pragma once
// The chained on-foot deliveries: ten level objects in a ring, in which a
// delivery in one shows the next. One implementation; the members
// TriggerPath2 ... TriggerPath10 differ only by the row of their table.

#include <string>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

/// How one member of the chain differs from the others.
struct TriggerPathRow {
  int own;                // number of its own level object
  int next;               // number of the level object shown after the delivery
  bool freezesPlacement;  // disables SantaPosition on the next level object first
  float firstDelay;       // s from the entry to "t1"
  float secondDelay;      // s from "t1" to "t2"
};

class TriggerPath : public sc::Component {
 public:
  sc::SceneObject* Clock = nullptr;
  sc::SceneObject* Arrow = nullptr;
  sc::SceneObject* Sweep = nullptr;
  sc::SceneObject* Boy = nullptr;
  sc::SceneObject* Station = nullptr;
  sc::SceneObject* LevelPointCollisiion = nullptr;
  sc::SceneObject* Santa = nullptr;  // carries SantaControl
  sc::SceneObject* Gift = nullptr;
  sc::SceneObject* WellPlayed = nullptr;
  sc::SceneObject* ownLevel = nullptr;   // registered as "Level<own>"
  sc::SceneObject* nextLevel = nullptr;  // registered as "Level<next>"

  void onTriggerEntry(const sc::Contact& contact) override;

  /// The hand-over: level objects hidden, the congratulation shown.
  void t1();
  /// The next level object takes over; Santa can be steered again.
  void t2();

  /// The table row of the member numbered `n` (2-10).
  static const TriggerPathRow& row(int n);
  /// "Level<n>": the name a level field of a member is registered under.
  static std::string levelField(int n);

 protected:
  explicit TriggerPath(int n) : row_(row(n)) {}

 private:
  /// Switches Santa's steering on or off.
  void setControl(bool on);

  const TriggerPathRow& row_;
};

#define TRIGGER_PATH_MEMBER(N)                \
  class TriggerPath##N : public TriggerPath { \
    SC_COMPONENT(TriggerPath##N)              \
   public:                                    \
    TriggerPath##N() : TriggerPath(N) {}      \
  };

TRIGGER_PATH_MEMBER(2)
TRIGGER_PATH_MEMBER(3)
TRIGGER_PATH_MEMBER(4)
TRIGGER_PATH_MEMBER(5)
TRIGGER_PATH_MEMBER(6)
TRIGGER_PATH_MEMBER(7)
TRIGGER_PATH_MEMBER(8)
TRIGGER_PATH_MEMBER(9)
TRIGGER_PATH_MEMBER(10)

#undef TRIGGER_PATH_MEMBER

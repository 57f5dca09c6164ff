#pragma once
// A first level's own call: answering starts its route, declining passes
// play on to the second level object.

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class Level1Script : public sc::Component {
  SC_COMPONENT(Level1Script)
 public:
  sc::SceneObject* TimePannel = nullptr;
  sc::SceneObject* OpenClosePannel = nullptr;
  sc::SceneObject* Time = nullptr;
  sc::SceneObject* MapCamera = nullptr;
  sc::SceneObject* CallPanel = nullptr;
  sc::SceneObject* LevelComplete = nullptr;
  sc::SceneObject* Level1 = nullptr;
  sc::SceneObject* Level2 = nullptr;
  sc::SceneObject* Arrow = nullptr;
  sc::SceneObject* PointCollision = nullptr;

  void onFirstRun() override;

  /// Brings up this script's call panel (7 s after the first run).
  void Call_Santa();
  /// Answers: the timer, arrow and checkpoint appear.
  void Receive();
  /// Declines: a notice for 2 s, then the second level object.
  void Busy();
  /// Swaps the first level object for the second.
  void Test();
  /// Does nothing.
  void t2();
};

#pragma once
// A chain of ten decline handlers: declining in one level object passes play
// to the next; the last wraps to the first.

#include <array>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class BusyCode : public sc::Component {
  SC_COMPONENT(BusyCode)
 public:
  sc::SceneObject* Level1 = nullptr;
  sc::SceneObject* Level2 = nullptr;
  sc::SceneObject* Level3 = nullptr;
  sc::SceneObject* Level4 = nullptr;
  sc::SceneObject* Level5 = nullptr;
  sc::SceneObject* Level6 = nullptr;
  sc::SceneObject* Level7 = nullptr;
  sc::SceneObject* Level8 = nullptr;
  sc::SceneObject* Level9 = nullptr;
  sc::SceneObject* Level10 = nullptr;
  sc::SceneObject* BPLevel1 = nullptr;
  sc::SceneObject* BPLevel2 = nullptr;
  sc::SceneObject* BPLevel3 = nullptr;
  sc::SceneObject* BPLevel4 = nullptr;
  sc::SceneObject* BPLevel5 = nullptr;
  sc::SceneObject* BPLevel6 = nullptr;
  sc::SceneObject* BPLevel7 = nullptr;
  sc::SceneObject* BPLevel8 = nullptr;
  sc::SceneObject* BPLevel9 = nullptr;
  sc::SceneObject* BPLevel10 = nullptr;

  // Each hides its level object and that level's companion, then shows the next level object.
  void Busy1() { pass(1); }
  void Busy2() { pass(2); }
  void Busy3() { pass(3); }
  void Busy4() { pass(4); }
  void Busy5() { pass(5); }
  void Busy6() { pass(6); }
  void Busy7() { pass(7); }
  void Busy8() { pass(8); }
  void Busy9() { pass(9); }
  void Busy10() { pass(10); }

 private:
  /// Passes play from level object `n` (1-10) to the next one.
  void pass(int n);
};

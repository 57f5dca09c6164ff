#pragma once
// A ringing phone of three pictures: the first stays, the others are held
// hidden from 0.5 s on.

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class PhoneRing2 : public sc::Component {
  SC_COMPONENT(PhoneRing2)
 public:
  sc::SceneObject* Call1 = nullptr;
  sc::SceneObject* Call3 = nullptr;
  sc::SceneObject* Call2 = nullptr;

  void onFirstRun() override;
  void everyFrame() override;

  /// Hides the second and third pictures.
  void t1();
};

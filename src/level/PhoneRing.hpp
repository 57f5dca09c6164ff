#pragma once
// A ringing phone: the first picture, then the second from 0.2 s on.

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class PhoneRing : public sc::Component {
  SC_COMPONENT(PhoneRing)
 public:
  sc::SceneObject* Call1 = nullptr;
  sc::SceneObject* Call2 = nullptr;

  void onFirstRun() override;
  void everyFrame() override;

  /// Swaps the first picture for the second.
  void t1();
};

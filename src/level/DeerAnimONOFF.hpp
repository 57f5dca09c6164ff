#pragma once
// Switches a pulling animal between idle and running: running from the
// cart's first gear change on, for the rest of the program run.

#include "platform/Component.hpp"

namespace sc {
class AnimationController;
class SceneObject;
}  // namespace sc

class DeerAnimONOFF : public sc::Component {
  SC_COMPONENT(DeerAnimONOFF)
 public:
  sc::AnimationController* anim = nullptr;  // its own object's animation, taken at first run
  sc::SceneObject* Dust = nullptr;          // dust at the animal's feet
  /// Set by the vehicle controller at every completed gear change; never cleared.
  static bool WalkAnim;

  void onFirstRun() override;
  void everyFrame() override;

  /// Forces the idle look until the next frame.
  void animationidile();
  /// Does nothing.
  void WalkCart();
};

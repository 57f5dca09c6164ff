#pragma once
// Opens a Parking level: Santa walks to the cart, boards it, and the route begins.

#include <vector>

#include "platform/Component.hpp"

namespace sc {
class AnimationController;
class SceneObject;
}  // namespace sc

class SantaMove : public sc::Component {
  SC_COMPONENT(SantaMove)
 public:
  sc::AnimationController* Santa = nullptr;  // Santa's walking figure
  sc::SceneObject* Deja = nullptr;           // carries the figure's visible body
  sc::SceneObject* GamePlayPanel = nullptr;
  sc::SceneObject* EffectPanel = nullptr;
  std::vector<sc::SceneObject*> Carts;  // every cart, by "CartNo"

  void onFirstRun() override;

  /// One step of the walk to the cart (every 0.02 s).
  void SantaWalk();
  /// The walking figure vanishes (1 s after boarding).
  void PanelOff1();
  /// The driving controls and the route appear (2 s after boarding).
  void PanelOff();
};

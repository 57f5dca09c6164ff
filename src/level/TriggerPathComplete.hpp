#pragma once
// The delivery point: stops the cart, plays the jingle and sends the child
// to the cart; the level completes once, 2 s later or on the child's arrival.

#include <vector>

#include "platform/Component.hpp"

namespace sc {
class AnimationController;
class SceneObject;
}  // namespace sc

class TriggerPathComplete : public sc::Component {
  SC_COMPONENT(TriggerPathComplete)
 public:
  sc::AnimationController* Boy = nullptr;  // the child who walks to the cart
  std::vector<sc::SceneObject*> Carts;     // every cart, by "CartNo" (when the scene has no controller)

  void onTriggerEntry(const sc::Contact& contact) override;

  /// One step of the child's walk to the cart (every 0.02 s).
  void walkboy();
  /// Asks the level controller to complete the level.
  void Activate_Panel();

 private:
  sc::SceneObject* selectedCart() const;
};

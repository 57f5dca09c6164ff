#pragma once
// The child's call on a Delivery level object: it rings 6 s after the level
// starts, and comes back after a decline or a pause.

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace sc {
class SceneObject;
class Vehicle;
}  // namespace sc

class LevelPlayScript : public sc::Component {
  SC_COMPONENT(LevelPlayScript)
 public:
  /// The component that first ran most recently.
  static sc::Ref<LevelPlayScript> instance;

  sc::SceneObject* MapCamera = nullptr;
  sc::SceneObject* LevelComplete = nullptr;
  bool isCalPanel = false;  // a call is on screen or was answered

  void onFirstRun() override;

  /// Brings the call up unless one is on screen or was answered.
  void SetCallPanelActive();
  /// Answers the call: the cart is released and the countdown starts.
  void Receive();
  /// Declines the call; it comes back 6 s later.
  void Busy();
  /// Puts an open call away on resume; it comes back 4 s later.
  void RiceveOnResume();
  /// Hides the level controller's loading panel.
  void SetActiveNextLevel();

 private:
  /// The cart being driven; none (warned once) in a scene without one.
  sc::Vehicle* currentCart() const;
};

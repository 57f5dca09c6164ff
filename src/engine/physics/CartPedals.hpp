#pragma once
#include "platform/Component.hpp"

namespace sc {

/// The gameplay panel's driving buttons: bind a button's onPress and
/// onRelease to these methods and they reach the driving input. Buttons held
/// when the panel goes away are released.
class CartPedals : public Component {
  SC_COMPONENT(CartPedals)
 public:
  void pressRace();
  void releaseRace();
  void pressBrake();
  void releaseBrake();
  void pressLeft();
  void releaseLeft();
  void pressRight();
  void releaseRight();

  void onDeactivate() override;
  void onTeardown() override;

 private:
  bool race_ = false, brake_ = false, left_ = false, right_ = false;
  void push();
};

}  // namespace sc

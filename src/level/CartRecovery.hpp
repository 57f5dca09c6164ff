#pragma once
// A way back for a player whose cart is stuck: while the route runs and the
// cart has stood still for a moment with the driver asking it to go, the
// RECOVER button shows, until the cart moves (the R key and the controller's
// X press it); a cart merely waiting at the start does not show it. Pressed, the screen fades out, the cart
// is put back on the road at the last checkpoint passed (at the level's start when none is), standing, facing
// the next one, and the screen fades in.
//
// It costs time, not coins: `CostSeconds` come off the countdown (never its
// last ones: a recovery alone never ends a level), and the countdown runs on
// through the fade. The way back is the stretch since the last checkpoint
// driven again, so a recovery is never a shortcut, and the few seconds make
// it the last resort rather than the quick way to turn round.

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace sc {
class Picture;
class SceneObject;
}  // namespace sc
class GameTime;

class CartRecovery : public sc::Component {
  SC_COMPONENT(CartRecovery)
 public:
  sc::SceneObject* Button = nullptr;  // the RECOVER button, shown while a recovery can be had
  sc::Picture* Fade = nullptr;        // a black picture over the whole screen, hidden but for the fade
  GameTime* Countdown = nullptr;      // the level's countdown, which pays for a recovery
  float StopSeconds = 1.5f;           // s the cart stands still, the driver pushing, before the button shows
  float FadeSeconds = 0.35f;          // s of the fade out, and again of the fade in
  int32_t CostSeconds = 3;            // s taken off the countdown by a recovery

  void everyFrame() override;
  void onDeactivate() override;

  /// The button: starts a recovery when one can be had (see above); otherwise, and while one runs, nothing.
  void Recover();

 private:
  enum class Phase { Idle, Out, In };
  struct Pose {
    sc::Vec3 position{0, 0, 0};
    float heading = 0;  // degrees, 0 faces +z
  };
  /// The cart driven now, when the level runs with its route shown and the engine on; else null.
  sc::SceneObject* recoverableCart() const;
  /// Where a recovery puts `cart`: the last checkpoint passed (the start when none), facing the next one.
  bool target(const sc::SceneObject& cart, Pose& pose) const;
  void place(sc::SceneObject& cart);
  void setFade(float alpha);
  void finish();

  Phase phase_ = Phase::Idle;
  float phaseTime_ = 0;  // s into the phase
  float stillFor_ = 0;   // s the cart has stood still, pushed (and then as long as it stands)
  sc::Ref<sc::SceneObject> startCart_;
  sc::Vec3 start_{0, 0, 0};  // where that cart stood when the level began running
};

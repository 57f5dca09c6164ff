#include "level/CartRecovery.hpp"

#include <algorithm>
#include <cmath>

#include "level/GameTime.hpp"
#include "level/LevelController.hpp"
#include "level/PointCollection.hpp"
#include "platform/Body.hpp"
#include "platform/Checked.hpp"
#include "platform/Picture.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "platform/Vehicle.hpp"

namespace {
constexpr float kStillSpeed = 1.0f;  // units/s: slower than this the cart stands still
constexpr float kPushing = 0.1f;     // throttle (either way) past which the driver asks the cart to go
constexpr float kPi = 3.14159265358979f;
}  // namespace

sc::SceneObject* CartRecovery::recoverableCart() const {
  LevelController* level = levelControllerOf(*this);
  if (!level || !level->levelRunning() || !PointCollection::ArrowRotationTarget) return nullptr;
  sc::SceneObject* cart = level->drivenCart();
  sc::Vehicle* v = cart ? cart->find<sc::Vehicle>() : nullptr;
  return v && v->engineOn() && cart->shown() ? cart : nullptr;
}

bool CartRecovery::target(const sc::SceneObject& cart, Pose& pose) const {
  sc::SceneObject* next = PointCollection::ArrowRotationTarget.get();
  if (!next) return false;
  PointCollection* route = sc::given(next->root()->find<PointCollection>(), typeName(), "route");
  if (!route) return false;
  const int32_t index = PointCollection::Index;
  if (sc::entry(route->Points, index, "PointCollection.Index") != next) {
    sc::warn(std::string(typeName()) + ": the current checkpoint is not entry " + std::to_string(index) +
             " of its route; no recovery");
    return false;
  }
  const bool started = startCart_.get() == &cart;
  sc::Vec3 at = started ? start_ : cart.transform().position();
  if (index > 0)
    if (sc::SceneObject* passed = sc::entry(route->Points, index - 1, "PointCollection.Index - 1"))
      at = sc::Vec3(passed->transform().position().x, at.y, passed->transform().position().z);
  sc::Vec3 to = next->transform().position() - at;
  pose.position = at;
  pose.heading =
      std::hypot(to.x, to.z) > 1e-3f ? std::atan2(to.x, to.z) * 180 / kPi : cart.transform().euler().y;
  return true;
}

void CartRecovery::everyFrame() {
  const float dt = sc::time().frameTime();
  LevelController* level = levelControllerOf(*this);
  sc::SceneObject* driven = level ? level->drivenCart() : nullptr;
  // The start: where the cart stood when its level began running (before a player can drive it away).
  if (driven && level->levelRunning() && startCart_.get() != driven) {
    startCart_ = driven;
    start_ = driven->transform().position();
  }
  if (phase_ != Phase::Idle) {
    phaseTime_ += dt;
    const float share = FadeSeconds > 0 ? std::min(1.0f, phaseTime_ / FadeSeconds) : 1.0f;
    if (phase_ == Phase::Out) {
      setFade(share);
      if (share >= 1) {
        if (driven) place(*driven);
        phase_ = Phase::In;
        phaseTime_ = 0;
      }
    } else {
      setFade(1 - share);
      if (share >= 1) finish();
    }
    return;
  }
  sc::SceneObject* cart = recoverableCart();
  sc::Vehicle* v = cart ? cart->find<sc::Vehicle>() : nullptr;
  // Stuck: standing still while the driver asks it to go, then for as long as it still stands.
  if (!v || std::fabs(v->speed()) >= kStillSpeed) {
    stillFor_ = 0;
  } else if (std::fabs(v->throttle) > kPushing || stillFor_ >= StopSeconds) {
    stillFor_ += dt;
  }
  sc::setShown(Button, v && stillFor_ >= StopSeconds);
}

void CartRecovery::Recover() {
  if (phase_ != Phase::Idle || stillFor_ < StopSeconds) return;  // also a second press before the fade ends
  sc::SceneObject* cart = recoverableCart();
  Pose pose;
  if (!cart || !target(*cart, pose)) return;
  if (Countdown && Countdown->isLive()) Countdown->takeTime(CostSeconds);
  phase_ = Phase::Out;
  phaseTime_ = 0;
  stillFor_ = 0;
  sc::hide(Button);
  if (SC_GIVEN(Fade)) Fade->object()->show();
  setFade(0);
}

void CartRecovery::place(sc::SceneObject& cart) {
  Pose pose;
  if (!target(cart, pose)) return;  // the route ended meanwhile: the cart stays where it is
  sc::Transform& t = cart.transform();
  t.setPosition(pose.position);
  t.setRotation(sc::quatFromEuler({0, pose.heading, 0}));
  if (sc::Vehicle* v = cart.find<sc::Vehicle>())
    if (sc::Body* b = v->body()) {
      b->setVelocity({0, 0, 0});
      b->setAngularVelocity({0, 0, 0});
    }
}

void CartRecovery::setFade(float alpha) {
  if (Fade) Fade->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

void CartRecovery::finish() {
  phase_ = Phase::Idle;
  phaseTime_ = 0;
  setFade(0);
  if (Fade) Fade->object()->hide();
}

// Hidden or gone half way, the fade is not left over the screen.
void CartRecovery::onDeactivate() {
  if (phase_ != Phase::Idle) finish();
}

SC_REGISTER(CartRecovery) {
  SC_FIELD(Button);
  SC_FIELD(Fade);
  SC_FIELD(Countdown);
  SC_FIELD(StopSeconds);
  SC_FIELD(FadeSeconds);
  SC_FIELD(CostSeconds);
  SC_METHOD(Recover);
}

#include "engine/physics/ChaseCamera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Vehicle.hpp"

namespace sc {

void ChaseCamera::NextView() { view = view == 0 ? 1 : 0; }

void ChaseCamera::onActivate() { followed_ = nullptr; }

void ChaseCamera::afterFrame() {
  Vehicle* cart = Vehicle::current.get();
  if (!cart || !cart->object()) return;
  const Transform& ct = cart->object()->transform();
  Vec3 f = ct.forward();
  f.y = 0;
  // Nose up or down: keep the last heading rather than spin about.
  if (glm::length(f) > 0.2f) heading_ = glm::normalize(f);
  bool far = view == 1;
  Vec3 at = ct.position();
  Vec3 place = at - heading_ * (far ? farDistance : distance) + Vec3(0, far ? farHeight : height, 0);
  Vec3 aim = at + Vec3(0, lookHeight, 0);

  Transform& me = transform();
  // A new cart, or the cart put somewhere else (a recovery): start in place rather than fly there.
  if (followed_.get() != cart || glm::length(at - lastAt_) > kJump) {
    followed_ = cart;
    me.setPosition(place);
  } else {
    // The angle between where the camera is and where it should be, seen from the cart.
    Vec3 now = me.position() - at, want = place - at;
    now.y = want.y = 0;
    float turned = 0;
    if (glm::length(now) > 0.1f && glm::length(want) > 0.1f)
      turned = std::acos(std::clamp(glm::dot(glm::normalize(now), glm::normalize(want)), -1.0f, 1.0f));
    float rate = std::fmax(0.0f, smoothing) + std::fmax(0.0f, turnCatchUp) * turned;
    float k = 1 - std::exp(-rate * Runtime::get().frameTime());
    me.setPosition(me.position() + (place - me.position()) * k);
  }
  lastAt_ = at;
  me.setPosition(keepClear(aim, me.position()));
  me.lookAt(aim);
}

Vec3 ChaseCamera::keepClear(Vec3 aim, Vec3 want) const {
  PhysicsWorld* world = PhysicsWorld::serving();
  if (!world || clearance <= 0) return want;
  float share = world->sweepStatic(aim, want, clearance);
  if (share >= 1) return want;
  Vec3 in = aim + (want - aim) * share;
  // Pushed in close (reversing into a wall): look down on the cart rather than at the wall.
  Vec3 up = in + Vec3(0, std::fmax(0.0f, lift) * (1 - share), 0);
  return aim + (up - aim) * world->sweepStatic(aim, up, clearance);
}

SC_REGISTER(ChaseCamera) {
  SC_FIELD(view);
  SC_FIELD(distance);
  SC_FIELD(height);
  SC_FIELD(farDistance);
  SC_FIELD(farHeight);
  SC_FIELD(lookHeight);
  SC_FIELD(smoothing);
  SC_FIELD(turnCatchUp);
  SC_FIELD(clearance);
  SC_FIELD(lift);
  SC_METHOD(NextView);
}

}  // namespace sc

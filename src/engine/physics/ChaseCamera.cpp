#include "engine/physics/ChaseCamera.hpp"

#include <cmath>

#include "engine/core/Runtime.hpp"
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
  if (followed_.get() != cart) {
    followed_ = cart;  // a new cart: start in place
    me.setPosition(place);
  } else {
    float dt = Runtime::get().frameTime();
    float k = 1 - std::exp(-std::fmax(0.0f, smoothing) * dt);
    me.setPosition(me.position() + (place - me.position()) * k);
  }
  me.lookAt(aim);
}

SC_REGISTER(ChaseCamera) {
  SC_FIELD(view);
  SC_FIELD(distance);
  SC_FIELD(height);
  SC_FIELD(farDistance);
  SC_FIELD(farHeight);
  SC_FIELD(lookHeight);
  SC_FIELD(smoothing);
  SC_METHOD(NextView);
}

}  // namespace sc

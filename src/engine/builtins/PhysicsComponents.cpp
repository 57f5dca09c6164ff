// Registration of the engine's physics components and the vehicle
// controller's engine switch.
#include "platform/Body.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Vehicle.hpp"

namespace sc {

Ref<Vehicle> Vehicle::current;

Body* Vehicle::body() const { return object() ? object()->find<Body>() : nullptr; }

void Vehicle::killEngine() {
  engineOn_ = false;
  throttle = 0;
  speed_ = 0;
  if (Body* b = body()) {
    b->setVelocity({0, 0, 0});
    b->setAngularVelocity({0, 0, 0});
  }
}

void Vehicle::startEngine(bool immediate) {
  (void)immediate;  // there is no start-up delay: the cart is drivable at once
  engineOn_ = true;
}

void Vehicle::onActivate() { current = this; }

void Vehicle::changeGear(int g) {
  if (g == gear_) return;
  gear_ = g;
  if (gearChanged()) gearChanged()(g);
}

SC_REGISTER(BoxVolume) {
  SC_FIELD(center);
  SC_FIELD(size);
  SC_FIELD(trigger);
  SC_FIELD(bumper);
}

SC_REGISTER(Body) {
  SC_FIELD(mass);
  SC_FIELD(linearDrag);
  SC_FIELD(kinematic);
  SC_FIELD(resting);
}

SC_REGISTER(Vehicle) {
  SC_FIELD(topSpeed);
  SC_FIELD(acceleration);
  SC_FIELD(handling);
  SC_FIELD(steerAngle);
  SC_FIELD(gears);
  SC_FIELD(cartIndex);
  SC_FIELD(throttle);
  SC_FIELD(steer);
  SC_FIELD(brake);
  SC_METHOD(killEngine);
  SC_METHOD(startEngine);
}

}  // namespace sc

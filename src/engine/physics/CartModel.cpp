#include "engine/physics/CartModel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.hpp"
#include "platform/Vehicle.hpp"

namespace sc {

namespace {

constexpr float kRestLength = 0.35f;    // suspension, units
constexpr float kTravel = 0.2f;         // suspension travel each way, units
constexpr float kStiffness = 40;        // per unit of mass: 1/s^2
constexpr float kDamping = 3.8f;        // per unit of mass: 1/s (about 0.6 of critical)
constexpr float kRollInfluence = 0.1f;  // side forces act this close to the centre of mass
constexpr int kShiftSteps = 5;          // 0.1 s at 0.02 s a step
constexpr float kHoldDecel = 40;        // wheel brake holding a standing cart, units/s^2
constexpr float kCoastDecel = 1.0f;     // rolling resistance without throttle, units/s^2
constexpr float kStopSpeed = 0.3f;      // below this a cart without input is held
constexpr float kReverseShare = 0.35f;  // reverse top speed as a share of the top speed
constexpr float kClearance = 0.35f;     // the body's lowest point above the ground at rest, units
constexpr float kHeadOnCos = 0.82f;     // a wall met within about 35 degrees of its normal stops the cart
constexpr float kAlongWallTurn = 1.8f;  // rad/s a cart pressed obliquely against a wall turns along it
constexpr float kWallTip = 0.1f;        // sine of the pitch (about 6 degrees) a wall may tip a cart to
constexpr float kCorner = 0.6f;         // units from a wall's end within which a contact is at its corner
constexpr float kUntip = 1.0f;          // rad/s a cart tipped further against a wall turns back toward level

float wheelRadius(Vec3 lo, Vec3 hi) { return std::clamp(0.22f * (hi.y - lo.y), 0.22f, 0.45f); }

float clampf(float v, float lo, float hi) { return std::isnan(v) ? 0 : std::clamp(v, lo, hi); }

// Drive available at `frac` of the top speed: full, then fading to none at the top.
float driveCurve(float frac) {
  if (frac < 0.75f) return 1;
  return std::clamp((1 - frac) / 0.25f, 0.0f, 1.0f);
}

// Where a ray from `from` along `dir` (length included) first enters a box
// of half size `half` placed at `xf`: the fraction along the ray, or -1.
float rayBox(const btVector3& from, const btVector3& dir, const btTransform& xf, const btVector3& half,
             btVector3& normal) {
  const btMatrix3x3& basis = xf.getBasis();
  btVector3 o = (from - xf.getOrigin()) * basis;  // v * M is the transpose applied
  btVector3 d = dir * basis;
  float enter = 0, exit = 1;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return -1;
      continue;
    }
    float t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
    float s = -1;
    if (t0 > t1) std::swap(t0, t1), s = 1;
    if (t0 > enter) enter = t0, axis = i, sign = s;
    exit = std::min(exit, t1);
    if (enter > exit) return -1;
  }
  if (axis < 0) return -1;  // starts inside: no surface to stand on
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  normal = basis * n;
  return enter;
}

// Exact ray hits on boxes and planes (Bullet's general convex ray cast is a
// millimetre off, which makes a standing cart quiver). Skips the cart itself
// and bodies nothing collides with.
struct CartRay final : btCollisionWorld::RayResultCallback {
  CartRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : from(from), dir(to - from), self(self) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    if ((proxy->m_collisionFilterMask & kCartGroup) == 0) return false;  // knocked-over furniture
    test(o, o->getCollisionShape(), o->getWorldTransform());
    return false;  // the exact test above replaces Bullet's
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }

  void test(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& xf) const {
    btVector3 n;
    float t = -1;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      t = rayBox(from, dir, xf, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), n);
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* c = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < c->getNumChildShapes(); ++i)
        test(o, c->getChildShape(i), xf * c->getChildTransform(i));
      return;
    } else if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE) {
      auto* p = static_cast<const btStaticPlaneShape*>(shape);
      n = xf.getBasis() * p->getPlaneNormal();
      float along = n.dot(dir);
      if (along >= 0) return;
      btVector3 onPlane = xf * (p->getPlaneNormal() * p->getPlaneConstant());
      t = n.dot(onPlane - from) / along;
      if (t < 0 || t > 1) return;
    }
    if (t < 0 || t >= best) return;
    best = t;
    hitObject = o;
    hitNormal = n;
  }
  bool hasHit() const { return hitObject != nullptr; }
  btVector3 point() const { return from + dir * best; }

  btVector3 from, dir;
  const btCollisionObject* self;
  mutable float best = 2;
  mutable const btCollisionObject* hitObject = nullptr;
  mutable btVector3 hitNormal{0, 1, 0};
};

class CartRaycaster final : public btVehicleRaycaster {
 public:
  CartRaycaster(btCollisionWorld& world, const btCollisionObject* self) : world_(world), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    CartRay ray(from, to, self_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    // The wheel code treats the ground as a rigid body (static colliders are).
    const btRigidBody* ground = btRigidBody::upcast(ray.hitObject);
    if (!ground) return nullptr;
    result.m_hitPointInWorld = ray.point();
    result.m_hitNormalInWorld = ray.hitNormal;
    result.m_distFraction = ray.best;
    return const_cast<btRigidBody*>(ground);
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject* self_;
};

}  // namespace

Vec3 CartModel::centreOfMass(Vec3 lo, Vec3 hi) {
  return {(lo.x + hi.x) * 0.5f, lo.y + wheelRadius(lo, hi), (lo.z + hi.z) * 0.5f};
}

// At least kClearance up: a kerb stays below the body even with the springs pressed as far as they go.
float CartModel::chassisBottom(Vec3 lo, Vec3 hi) {
  return lo.y + std::max(0.9f * wheelRadius(lo, hi), kClearance);
}

CartModel::CartModel(btDiscreteDynamicsWorld& world, btRigidBody& chassis, Vec3 lo, Vec3 hi, Vec3 com)
    : world_(world), chassis_(chassis) {
  raycaster_ = std::make_unique<CartRaycaster>(world, &chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = kStiffness;
  tuning.m_suspensionCompression = kDamping;
  tuning.m_suspensionDamping = kDamping;
  tuning.m_maxSuspensionTravelCm = kTravel * 100;
  tuning.m_frictionSlip = 1.6f;
  float mass = chassis.getInvMass() > 0 ? 1 / chassis.getInvMass() : 1;
  tuning.m_maxSuspensionForce = mass * PhysicsWorld::kGravity * 3;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward

  float r = wheelRadius(lo, hi);
  float sag = PhysicsWorld::kGravity / (4 * kStiffness);  // compression at rest
  // Wheels touch the ground at the boxes' bottom when the cart stands.
  float connectY = lo.y + r + kRestLength - sag - com.y;
  float halfWidth = (hi.x - lo.x) * 0.5f, halfLength = (hi.z - lo.z) * 0.5f;
  float x = halfWidth * 0.8f, z = halfLength * 0.7f;
  float cx = (lo.x + hi.x) * 0.5f - com.x, cz = (lo.z + hi.z) * 0.5f - com.z;
  wheelBase_ = std::max(0.5f, 2 * z);
  rideHeight_ = com.y - lo.y;
  const btVector3 down(0, -1, 0), axle(-1, 0, 0);
  const btVector3 corners[4] = {{cx - x, connectY, cz + z},
                                {cx + x, connectY, cz + z},
                                {cx - x, connectY, cz - z},
                                {cx + x, connectY, cz - z}};
  for (int i = 0; i < 4; ++i) {
    btWheelInfo& w = vehicle_->addWheel(corners[i], down, axle, kRestLength, r, tuning, i < 2);
    w.m_rollInfluence = kRollInfluence;
  }
  vehicle_->resetSuspension();
  lastStanding_ = chassis.getWorldTransform();
  pinPose_ = lastStanding_;
}

CartModel::~CartModel() { detach(); }

void CartModel::attach() {
  if (attached_) return;
  world_.addAction(vehicle_.get());
  attached_ = true;
}

void CartModel::detach() {
  if (!attached_) return;
  world_.removeAction(vehicle_.get());
  attached_ = false;
}

int CartModel::wheelsOnGround() const {
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return n;
}

void CartModel::setPose(const btTransform& xf) {
  chassis_.setWorldTransform(xf);
  chassis_.setInterpolationWorldTransform(xf);
  chassis_.setLinearVelocity(btVector3(0, 0, 0));
  chassis_.setAngularVelocity(btVector3(0, 0, 0));
  chassis_.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  chassis_.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  chassis_.clearForces();
}

void CartModel::pin() {
  if (!pinned_) {
    pinned_ = true;
    pinPose_ = chassis_.getWorldTransform();
  }
  setPose(pinPose_);
}

void CartModel::teleported() {
  pinPose_ = chassis_.getWorldTransform();
  lastStanding_ = pinPose_;
  upsideDown_ = 0;
  vehicle_->resetSuspension();
}

void CartModel::beforeStep(Vehicle& v, float dt) {
  const float mass = chassis_.getInvMass() > 0 ? 1 / chassis_.getInvMass() : 1;
  if (!v.engineOn()) {
    pin();
    for (int i = 0; i < 4; ++i) {
      vehicle_->applyEngineForce(0, i);
      vehicle_->setBrake(mass * kHoldDecel * dt / 4, i);
    }
    return;
  }
  pinned_ = false;

  const float top = std::max(1.0f, v.topSpeed);
  const float accel = std::max(0.1f, v.acceleration);
  const float handling = std::clamp(v.handling, 0.2f, 3.0f);
  const int gears = std::clamp(v.gears, 1, 8);
  const float throttle = clampf(v.throttle, -1, 1);
  const float steer = clampf(v.steer, -1, 1);
  float brake = clampf(v.brake, 0, 1);

  const btTransform& xf = chassis_.getWorldTransform();
  const btVector3 forward = xf.getBasis().getColumn(2);
  const float speed = chassis_.getLinearVelocity().dot(forward);

  // Automatic gearbox.
  const int gear = v.gear();
  int want = gear;
  if (gear == -1) {
    if (throttle > 0.05f && speed > -0.5f) want = 1;
  } else if (throttle < -0.05f && speed < 0.5f) {
    want = -1;
  } else if (gear == 0) {
    if (throttle > 0.05f) want = 1;
  } else {
    // Gear g covers up to g/gears of the top speed; up one at a time, down
    // straight to the gear that fits (a cart that stopped starts in first).
    float band = top / static_cast<float>(gears);
    auto upshiftAt = [&](int g) { return 0.92f * band * static_cast<float>(g); };
    if (gear > gears) {
      want = gears;
    } else if (gear < gears && speed > upshiftAt(gear)) {
      want = gear + 1;
    } else if (gear > 1 && speed < 0.7f * band * static_cast<float>(gear - 1)) {
      want = 1;
      while (want < gear - 1 && speed > upshiftAt(want)) ++want;
    }
  }
  if (shiftSteps_ > 0) {
    if (--shiftSteps_ == 0) v.changeGear(pendingGear_);
  } else if (want != gear) {
    pendingGear_ = want;
    shiftSteps_ = kShiftSteps;
  }
  const bool shifting = shiftSteps_ > 0;

  // Throttle against the motion brakes.
  if (throttle < 0 && speed > 0.5f) brake = std::max(brake, -throttle);
  if (throttle > 0 && speed < -0.5f) brake = std::max(brake, throttle);
  float drive = 0;  // total force, along forward
  if (!shifting && brake <= 0.05f) {
    if (v.gear() >= 1 && throttle > 0)
      drive = mass * accel * throttle * driveCurve(speed / top);
    else if (v.gear() == -1 && throttle < 0)
      drive = mass * accel * 0.6f * throttle * driveCurve(-speed / (top * kReverseShare));
  }
  float brakeImpulse = 0;  // per wheel and step
  if (brake > 0.05f)
    brakeImpulse = brake * mass * (14 + 4 * handling) * dt / 4;
  else if (drive == 0)
    brakeImpulse = mass * (std::fabs(speed) < kStopSpeed ? kHoldDecel : kCoastDecel) * dt / 4;
  if (brakeImpulse > 0) drive = 0;

  // Steering eases toward the input; the lock narrows with speed to stay within grip.
  float rate = (2 + 2 * handling) * dt;
  steerNow_ += std::clamp(steer - steerNow_, -rate, rate);
  float lock = v.steerAngle * kDegToRad;
  float lateral = 7 + 3 * handling;  // units/s^2 the steering asks for at most
  float s2 = speed * speed;
  if (s2 > 1) lock = std::min(lock, std::atan(wheelBase_ * lateral / s2));
  float angle = steerNow_ * lock;
  // Pressed against a wall, the front wheels are not turned into it: they would only scrub the cart to a
  // stop there, where straight wheels let it slide along (see turnAlongWall).
  if (v.gear() >= 1) {
    const btVector3 wall = wallPush().normal;
    const float side = xf.getBasis().getColumn(0).dot(wall);  // > 0: the wall is on the cart's left
    if ((angle > 0 && side < -0.1f) || (angle < 0 && side > 0.1f)) angle = 0;
  }

  const float grip = 1.2f + 0.4f * handling;
  for (int i = 0; i < 4; ++i) {
    btWheelInfo& w = vehicle_->getWheelInfo(i);
    w.m_frictionSlip = grip;
    vehicle_->applyEngineForce(drive / 4, i);
    vehicle_->setBrake(brakeImpulse, i);
    if (i < 2) vehicle_->setSteeringValue(angle, i);
  }
}

void CartModel::coast() {
  pinned_ = false;
  shiftSteps_ = 0;
  for (int i = 0; i < 4; ++i) {
    vehicle_->applyEngineForce(0, i);
    vehicle_->setBrake(0, i);
  }
}

CartModel::WallContact CartModel::wallPush() const {
  // The face of the wall under the deepest contact: a box's corner gives no direction of its own.
  WallContact wall;
  float deepest = 0.01f;
  btDispatcher* d = world_.getDispatcher();
  for (int i = 0; i < d->getNumManifolds(); ++i) {
    const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    const bool first = m->getBody0() == &chassis_;
    if (!first && m->getBody1() != &chassis_) continue;
    const btCollisionObject* other = first ? m->getBody1() : m->getBody0();
    // Walls only: loose furniture is pushed aside, and the ground and the pavements carry the wheels.
    if (!other->isStaticObject() || other->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
      continue;
    const btVector3 half =
        static_cast<const btBoxShape*>(other->getCollisionShape())->getHalfExtentsWithMargin();
    const btTransform& xf = other->getWorldTransform();
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > deepest) continue;
      const btVector3 local = xf.invXform(first ? p.getPositionWorldOnB() : p.getPositionWorldOnA());
      // Upright faces only (0 and 2): a cart's body meets no top.
      const int axis = std::fabs(local.x()) - half.x() >= std::fabs(local.z()) - half.z() ? 0 : 2;
      const int across = 2 - axis;
      btVector3 n(0, 0, 0);
      n[axis] = local[axis] >= 0 ? 1 : -1;
      n = xf.getBasis() * n;
      n.setY(0);
      if (n.length2() < 0.25f) continue;
      deepest = p.getDistance();
      wall.normal = n.normalized();
      wall.atCorner = half[across] - std::fabs(local[across]) < kCorner;
      wall.point = first ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
    }
  }
  return wall;
}

void CartModel::turnAlongWall(const Vehicle& v) {
  const WallContact wall = wallPush();
  btVector3 n = wall.normal;
  if (n.length2() < 1e-6f) return;
  const btMatrix3x3& basis = chassis_.getWorldTransform().getBasis();
  // A blow high on the cart (its team's bumper) above the centre of mass tips it up against the wall, and
  // the rear wheels would push it on up and over: against a wall, a cart tipped past kWallTip is turned
  // back toward level and rises no further.
  const btVector3 right = basis.getColumn(0);
  const float pitch = basis.getColumn(2).y();  // > 0: nose up
  if (std::fabs(pitch) > kWallTip) {
    btVector3 spin = chassis_.getAngularVelocity();
    const float tipping = spin.dot(right);  // < 0: the nose rising
    const float back = pitch > 0 ? kUntip : -kUntip;
    chassis_.setAngularVelocity(spin + right * (back - tipping));
    btVector3 vel = chassis_.getLinearVelocity();
    if (vel.y() > 0) chassis_.setLinearVelocity(btVector3(vel.x(), 0, vel.z()));
  }
  btVector3 f = basis.getColumn(2);
  f.setY(0);
  if (f.length2() < 1e-6f) return;
  f.normalize();
  // The way the driver pushes the cart: forward under throttle, backward in reverse.
  const float push = v.gear() == -1 ? -1.0f : (v.throttle > 0.05f ? 1.0f : 0.0f);
  if (push == 0) return;
  const btVector3 way = f * push;
  const float into = -way.dot(n);
  if (into <= 0.05f) return;  // leaving the wall
  btVector3 w = chassis_.getAngularVelocity();
  if (wall.atCorner) {
    // Caught on a wall's corner, the cart turns away from it, to the side the corner is not on.
    const float cornerSide = (wall.point - chassis_.getWorldTransform().getOrigin()).dot(basis.getColumn(0));
    w.setY((cornerSide > 0 ? -1.0f : 1.0f) * push * kAlongWallTurn);
    chassis_.setAngularVelocity(w);
    return;
  }
  if (into >= kHeadOnCos) return;  // head-on into it
  const btVector3 along = (way + n * into).normalized();
  const float turn = way.cross(along).y() > 0 ? 1.0f : -1.0f;
  w.setY(turn * kAlongWallTurn);
  chassis_.setAngularVelocity(w);
}

void CartModel::afterStep(Vehicle& v, float dt, float floorY) {
  if (!v.engineOn()) {
    pin();
    v.setMeasuredSpeed(0);
    return;
  }
  turnAlongWall(v);
  const btTransform& xf = chassis_.getWorldTransform();
  const btVector3 forward = xf.getBasis().getColumn(2);
  const btVector3 up = xf.getBasis().getColumn(1);
  v.setMeasuredSpeed(chassis_.getLinearVelocity().dot(forward));

  if (wheelsOnGround() == 4 && up.y() > 0.9f) lastStanding_ = xf;
  if (up.y() < 0.3f && chassis_.getLinearVelocity().length() < 3)
    upsideDown_ += dt;
  else
    upsideDown_ = 0;
  if (upsideDown_ > 1.0f) rightItself();
  if (xf.getOrigin().y() < floorY - 25) {
    setPose(lastStanding_);
    vehicle_->resetSuspension();
    v.setMeasuredSpeed(0);
  }
}

void CartModel::rightItself() {
  upsideDown_ = 0;
  const btTransform& xf = chassis_.getWorldTransform();
  btVector3 f = xf.getBasis().getColumn(2);
  f.setY(0);
  if (f.length2() < 1e-4f) {
    f = -xf.getBasis().getColumn(1);  // nose up or down: the roof faced where the nose goes
    f.setY(0);
  }
  float yaw = f.length2() < 1e-8f ? 0 : std::atan2(f.x(), f.z());
  btVector3 at = xf.getOrigin();
  // Stand it on whatever is below, or where it is when nothing is.
  btVector3 from = at + btVector3(0, 3, 0), to = at - btVector3(0, 30, 0);
  CartRay ray(from, to, &chassis_);
  world_.rayTest(from, to, ray);
  if (ray.hasHit()) at.setY(ray.point().y() + rideHeight_ + 0.2f);
  setPose(btTransform(btQuaternion(btVector3(0, 1, 0), yaw), at));
  vehicle_->resetSuspension();
}

}  // namespace sc

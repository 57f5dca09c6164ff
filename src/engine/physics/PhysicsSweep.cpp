// Sphere sweeps against the static colliders, for code that must keep out of
// walls and houses (the chase camera).
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/PhysicsWorldImpl.hpp"

namespace sc {

namespace {

PhysicsWorld* gServing = nullptr;

// The nearest static box on the way; bodies, carts and ground planes are passed through.
struct StaticSweep final : btCollisionWorld::ClosestConvexResultCallback {
  StaticSweep(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o->isStaticObject() && o->getUserIndex() >= 0 &&
           o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
  }
};

}  // namespace

PhysicsWorld* PhysicsWorld::serving() { return gServing; }

void PhysicsWorld::serve(PhysicsWorld* world) { gServing = world; }

float PhysicsWorld::sweepStatic(Vec3 from, Vec3 to, float radius) const {
  const Impl& w = *impl_;
  if (!w.world || radius <= 0 || glm::length(to - from) < 1e-5f) return 1;
  btSphereShape sphere(radius);
  btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(to));
  StaticSweep hit(a.getOrigin(), b.getOrigin());
  w.world->convexSweepTest(&sphere, a, b, hit);
  return hit.hasHit() ? static_cast<float>(hit.m_closestHitFraction) : 1.0f;
}

}  // namespace sc

// Resting bodies (Body::resting), street furniture by the hundred: while
// asleep each is a static object in Bullet, which the step does no work on;
// before a step wakes it as a dynamic body when a cart (or an awake resting
// body) may reach it in that step, so the blow that knocks it over is the
// dynamic one; once Bullet puts it to sleep again it is a static object
// again. Half a second after a cart woke it, it no longer touches carts at
// all (their boxes nor their wheels): what lies about after a blow neither
// holds a cart nor props one up.
#include <algorithm>
#include <vector>

#include "engine/physics/PhysicsWorldImpl.hpp"

namespace sc {

namespace {

constexpr float kReachMargin = 0.5f;  // units around a mover's box beyond its step's travel
constexpr float kKnocksOn = 1.0f;     // (units/s)^2: a knocked piece slower than this wakes no other

// The groups and masks of a resting body: a static object, or a dynamic one; debris keeps out of carts.
void filterFor(bool asStatic, bool debris, int& group, int& mask) {
  group = asStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
  mask = asStatic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                  : btBroadphaseProxy::AllFilter;
  if (debris) {
    group |= kDebrisGroup;
    mask &= ~kCartGroup;
  }
}

// The bodies whose broadphase boxes overlap a box: body indices, from the trigger pass's user indices.
struct BodiesIn final : btBroadphaseAabbCallback {
  explicit BodiesIn(std::vector<int>& out) : out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    int user = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
    if (user < -1) out.push_back(-user - 2);
    return true;
  }
  std::vector<int>& out;
};

}  // namespace

void PhysicsWorld::Impl::restAsStatic(BodyRec& b) {
  btRigidBody& rb = *b.rb;
  if (rb.isInWorld()) world->removeRigidBody(&rb);
  rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  rb.setMassProps(0, btVector3(0, 0, 0));
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  int group = 0, mask = 0;
  filterFor(true, b.debris, group, mask);
  world->addRigidBody(&rb, group, mask);
  rb.forceActivationState(ISLAND_SLEEPING);  // setActivationState leaves DISABLE_DEACTIVATION as it is
  b.asStatic = true;
  b.restStampSet = false;  // the next sync takes where the object stands
}

void PhysicsWorld::Impl::wakeResting(BodyRec& b) {
  if (!b.asStatic || !b.rb) return;
  stir(b.index);
  btRigidBody& rb = *b.rb;
  world->removeRigidBody(&rb);
  rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  rb.setMassProps(b.mass, b.inertia);
  rb.updateInertiaTensor();
  int group = 0, mask = 0;
  filterFor(false, b.debris, group, mask);
  world->addRigidBody(&rb, group, mask);
  rb.forceActivationState(ACTIVE_TAG);
  rb.setDeactivationTime(0);
  b.asStatic = false;
}

void PhysicsWorld::Impl::wakeRestingNear(float dt) {
  std::vector<int> near;
  std::vector<BodyRec*> wake;
  eachStirred([&](BodyRec& mover) {
    // Carts, and knocked pieces still on the move (two lying side by side would wake each other forever).
    const bool moving = (mover.live && mover.cart) || (mover.resting && movesThisStep(mover) &&
                                                       mover.rb->getLinearVelocity().length2() > kKnocksOn);
    if (!moving) return;
    btVector3 lo, hi;
    mover.rb->getAabb(lo, hi);
    const btVector3 v = mover.rb->getLinearVelocity();
    const btVector3 reach(std::fabs(v.x()) * 2 * dt + kReachMargin, std::fabs(v.y()) * 2 * dt + kReachMargin,
                          std::fabs(v.z()) * 2 * dt + kReachMargin);
    near.clear();
    BodiesIn in(near);
    broadphase->aabbTest(lo - reach, hi + reach, in);
    for (int i : near) {
      if (i < 0 || i >= static_cast<int>(bodies.size())) continue;
      BodyRec& other = *bodies[static_cast<size_t>(i)];
      // A cart leaves what it knocked over lying; a falling piece may knock on.
      if (other.asStatic && other.live && (!other.debris || !mover.cart)) wake.push_back(&other);
    }
  });
  for (BodyRec* b : wake) wakeResting(*b);
}

void PhysicsWorld::Impl::settleResting(float dt) {
  eachStirred([&](BodyRec& b) {
    if (!b.resting || !b.live || b.asStatic) return;
    if (!b.rb->isActive()) {
      restAsStatic(b);  // Bullet found it still: asleep where it lies
      return;
    }
    b.knocked += dt;
    if (b.debris || b.knocked < kDebrisAfter) return;
    b.debris = true;
    world->removeRigidBody(b.rb.get());
    int group = 0, mask = 0;
    filterFor(false, true, group, mask);
    world->addRigidBody(b.rb.get(), group, mask);
  });
}

}  // namespace sc

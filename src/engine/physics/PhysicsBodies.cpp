// Bodies: the Bullet rigid body made for each Body, following code that
// moves its object and writing the simulated place back.
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/PhysicsWorldImpl.hpp"

namespace sc {

namespace {

int bodyUser(int body) { return -(body + 2); }  // a trigger candidate that is a body

}  // namespace

std::unique_ptr<btBoxShape> PhysicsWorld::Impl::boxShape(Vec3 half) {
  half = glm::max(half, Vec3(0.005f));
  auto s = std::make_unique<btBoxShape>(toBt(half));
  // A margin inside the box, small enough that thin boxes keep their full size.
  float m = std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z}));
  s->setMargin(std::max(m, 0.001f));
  return s;
}

// ---- the body backend ----------------------------------------------------------

Vec3 PhysicsWorld::Impl::BodyRec::velocity() const {
  return rb ? fromBt(rb->getLinearVelocity()) : storedVelocity;
}

void PhysicsWorld::Impl::BodyRec::setVelocity(Vec3 v) {
  storedVelocity = v;
  if (rb && asStatic) impl->wakeResting(*this);
  if (rb && !kinematic) {
    rb->setLinearVelocity(toBt(v));
    rb->activate(true);
  }
}

void PhysicsWorld::Impl::BodyRec::setAngularVelocity(Vec3 w) {
  if (rb && asStatic) impl->wakeResting(*this);
  if (rb && !kinematic) {
    rb->setAngularVelocity(toBt(w));
    rb->activate(true);
  }
}

void PhysicsWorld::Impl::BodyRec::setDrag(float) {
  // The drag is read from Body::linearDrag at every step.
  if (rb) rb->activate(true);
}

// The centre of the boxes' volume, in the body object's frame (the origin without boxes).
Vec3 PhysicsWorld::Impl::volumeCentre(const std::vector<LocalBox>& local) {
  Vec3 sum{0, 0, 0};
  float vol = 0;
  for (const LocalBox& l : local) {
    float v = std::max(1e-6f, l.half.x * l.half.y * l.half.z);
    sum += l.center * v;
    vol += v;
  }
  return vol > 0 ? sum / vol : Vec3(0, 0, 0);
}

// A cart's centre of mass and bounds from its boxes (bumpers left out); upright boxes are cut
// off above the wheels, which need the space below the chassis.
void PhysicsWorld::Impl::fitCart(BodyRec& b, std::vector<LocalBox>& local) {
  Vec3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
  if (local.empty())
    local.push_back({{0, 0.75f, 0}, glm::mat3(1.0f), {0.9f, 0.75f, 1.8f}});  // a cart-sized default
  for (const LocalBox& l : local) {
    if (l.bumper) continue;
    Vec3 ext =
        glm::abs(l.axes[0]) * l.half.x + glm::abs(l.axes[1]) * l.half.y + glm::abs(l.axes[2]) * l.half.z;
    lo = glm::min(lo, l.center - ext);
    hi = glm::max(hi, l.center + ext);
  }
  b.com = CartModel::centreOfMass(lo, hi);
  float bottom = CartModel::chassisBottom(lo, hi);
  for (LocalBox& l : local) {
    if (std::fabs(l.axes[1].y) < 0.999f) continue;
    float top = l.center.y + l.half.y, low = l.center.y - l.half.y;
    if (low >= bottom) continue;
    low = std::min(bottom, top - 0.05f);
    l.center.y = (top + low) * 0.5f;
    l.half.y = (top - low) * 0.5f;
  }
  b.cartLo = lo;
  b.cartHi = hi;
}

// A cart turns as its own boxes make it.
btVector3 PhysicsWorld::Impl::inertiaOf(const BodyRec& b, btCollisionShape* shape,
                                        const std::vector<LocalBox>& local, float mass) {
  btVector3 inertia(0, 0, 0);
  if (!(mass > 0)) return inertia;
  btCompoundShape core;
  for (int i = 0; b.compound && i < b.compound->getNumChildShapes(); ++i)
    if (!local[static_cast<size_t>(i)].bumper)
      core.addChildShape(b.compound->getChildTransform(i), b.compound->getChildShape(i));
  bool anyBumper = b.compound && core.getNumChildShapes() > 0 &&
                   core.getNumChildShapes() < b.compound->getNumChildShapes();
  (anyBumper ? static_cast<btCollisionShape*>(&core) : shape)->calculateLocalInertia(mass, inertia);
  return inertia;
}

btCollisionShape* PhysicsWorld::Impl::shapeFor(BodyRec& b, const std::vector<LocalBox>& local,
                                               float& minHalf) {
  b.shapes.clear();
  minHalf = std::numeric_limits<float>::max();
  const bool single =
      !b.vehicle && local.size() == 1 &&
      glm::all(glm::lessThan(
          glm::abs(glm::vec3(local[0].axes[0].x - 1, local[0].axes[1].y - 1, local[0].axes[2].z - 1)),
          Vec3(1e-6f)));
  if (single) {
    // One box around the centre of mass: a plain box, which also gets Bullet's continuous collision.
    b.shapes.push_back(boxShape(local[0].half));
    minHalf = std::min({local[0].half.x, local[0].half.y, local[0].half.z});
    return b.shapes.back().get();
  }
  if (!local.empty()) {
    b.compound = std::make_unique<btCompoundShape>();
    for (const LocalBox& l : local) {
      auto s = boxShape(l.half);
      b.compound->addChildShape(btTransform(toBt(l.axes), toBt(l.center - b.com)), s.get());
      b.shapes.push_back(std::move(s));
      minHalf = std::min({minHalf, l.half.x, l.half.y, l.half.z});
    }
    return b.compound.get();
  }
  // Without solid boxes the body is a point that touches nothing.
  b.shapes.push_back(std::make_unique<btSphereShape>(0.05f));
  return b.shapes.back().get();
}

void PhysicsWorld::Impl::buildBody(BodyRec& b) {
  const Vec3 pos = b.obj->transform().position();
  const Quat rot = b.obj->transform().rotation();
  const glm::mat3 invM = glm::mat3_cast(glm::conjugate(rot));
  b.kinematic = b.body->kinematic;
  b.resting = b.body->resting && !b.kinematic;
  b.mass = b.body->mass;
  if (!b.kinematic && !(b.mass > 0)) {
    if (!b.reportedMass)
      runtime.reportError(fmt::format("Body on '{}' has mass {}: simulated with 1", b.obj->path(), b.mass));
    b.reportedMass = true;
    b.mass = 1;
  }

  std::vector<LocalBox> local;
  b.solids.clear();
  for (size_t k = 0; k < b.boxes.size(); ++k) {
    if (!b.built[k]) continue;
    int j = b.boxes[k];
    const OrientedBox& w = worldBox(j);
    local.push_back(
        {invM * (w.center - pos), invM * w.axes, w.half, b.vehicle && colliders[j].box->bumper()});
    b.solids.push_back(j);
  }
  if (b.vehicle)
    fitCart(b, local);
  else
    b.com = volumeCentre(local);

  float minHalf = 0;
  btCollisionShape* shape = shapeFor(b, local, minHalf);
  float mass = b.kinematic ? 0 : b.mass;
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertiaOf(b, shape, local, mass));
  info.m_startWorldTransform = btTransform(toBt(rot), toBt(pos + rot * b.com));
  info.m_friction = b.vehicle ? 0.2f : 0.5f;  // carts slide along walls rather than catch on them
  info.m_restitution = 0;
  info.m_linearDamping = 0;  // drag is applied from Body::linearDrag
  info.m_angularDamping = b.vehicle ? 0.3f : 0.05f;
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(bodyUser(b.index));
  if (local.empty())
    b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (b.kinematic)
    b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (!b.resting) b.rb->setActivationState(DISABLE_DEACTIVATION);
  if (!b.kinematic && !local.empty()) {
    // Continuous collision (Bullet applies it to plain boxes) so that small
    // fast bodies do not pass through thin walls. Carts are compounds and
    // rely on their size: a cart would need to cover its own length plus the
    // wall's in one step.
    b.rb->setCcdMotionThreshold(0.5f * minHalf);
    b.rb->setCcdSweptSphereRadius(0.8f * minHalf);
  }
  b.knocked = 0;
  b.debris = false;
  b.asStatic = false;
  if (b.resting) {
    b.inertia = info.m_localInertia;
    restAsStatic(b);  // street furniture stands asleep where it is
  } else if (b.vehicle) {
    world->addRigidBody(b.rb.get(), kCartGroup, btBroadphaseProxy::AllFilter);
  } else {
    world->addRigidBody(b.rb.get());
  }
  if (!b.kinematic) b.rb->setLinearVelocity(toBt(b.storedVelocity));
  if (b.vehicle) {
    b.cart = std::make_unique<CartModel>(*world, *b.rb, b.cartLo, b.cartHi, b.com);
    b.cart->attach();
  }
  b.written = false;
  if (b.resting) markWritten(b);
}

void PhysicsWorld::Impl::markWritten(BodyRec& b) {
  const Transform& t = b.obj->transform();
  b.written = true;
  b.writtenPos = t.localPosition();
  b.writtenRot = t.localRotation();
  b.writtenParent = parentWorld(b.node);
}

void PhysicsWorld::Impl::dropBody(BodyRec& b) {
  if (b.cart) {
    b.cart->detach();
    b.cart.reset();
  }
  if (b.rb) {
    if (world) world->removeRigidBody(b.rb.get());
    b.rb.reset();
  }
  b.compound.reset();
  b.shapes.clear();
  b.solids.clear();
}

// ---- each step ------------------------------------------------------------------------

void PhysicsWorld::Impl::syncBodies() {
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (quiet[i]) continue;
    if (i + kFetchAhead < bodies.size() && !quiet[i + kFetchAhead]) {
      fetchObject(bodies[i + kFetchAhead]->obj);
      fetchAhead(bodies[i + kFetchAhead]->body);
    }
    BodyRec& b = *bodies[i];
    bool live = b.obj->shown() && !b.body->state().destroyed;
    if (!live) {
      if (b.live) {
        dropBody(b);
        b.live = false;
        for (int j : b.boxes) markCollider(j);  // their liveness goes with the body's
        b.storedVelocity = Vec3(0, 0, 0);       // shown again, it starts at rest
        if (b.vehicle) b.vehicle->setMeasuredSpeed(0);
      }
      continue;
    }
    // Which boxes are solid and live, against the last build (compared in place: most steps nothing changed).
    bool boxesChanged = b.built.size() != b.boxes.size();
    for (size_t k = 0; k < b.boxes.size() && !boxesChanged; ++k) {
      const BoxVolume* box = colliders[b.boxes[k]].box;
      boxesChanged = b.built[k] != static_cast<char>(box->isLive() && !box->trigger());
    }
    bool rebuild = !b.live || b.kinematic != b.body->kinematic ||
                   b.resting != (b.body->resting && !b.body->kinematic) || boxesChanged ||
                   (!b.kinematic && b.body->mass > 0 && b.body->mass != b.mass);
    if (rebuild) {
      if (b.live) {
        b.storedVelocity = b.velocity();
        dropBody(b);
      } else {
        for (int j : b.boxes) markCollider(j);
      }
      b.built.resize(b.boxes.size());
      for (size_t k = 0; k < b.boxes.size(); ++k) {
        const BoxVolume* box = colliders[b.boxes[k]].box;
        b.built[k] = box->isLive() && !box->trigger();
      }
      b.live = true;
      buildBody(b);
      continue;
    }
    const Transform& t = b.obj->transform();
    if (b.asStatic) {
      // Street furniture asleep: moved by code exactly when its node's world transform changed.
      const uint64_t stamp = nodes[b.node].stamp;
      if (!b.restStampSet || stamp == b.restStamp) {
        b.restStamp = stamp;
        b.restStampSet = true;
        quiet[i] = 1;  // until something of it is noted
        continue;
      }
      b.restStamp = stamp;
    } else if (!b.kinematic) {
      bool moved = !b.written || t.localPosition() != b.writtenPos || t.localRotation() != b.writtenRot ||
                   !(parentWorld(b.node) == b.writtenParent);
      if (!moved) continue;  // the world transform is worked out only for a body code has moved
    }
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    const btTransform target(toBt(rot), toBt(pos + rot * b.com));
    if (b.kinematic) {
      // Bullet takes the kinematic velocity from the move; a jump is a teleport.
      if ((target.getOrigin() - b.rb->getWorldTransform().getOrigin()).length2() > 4)
        b.rb->setInterpolationWorldTransform(target);
      b.rb->setWorldTransform(target);
      continue;
    }
    b.rb->setWorldTransform(target);
    b.rb->setInterpolationWorldTransform(target);
    if (b.cart) b.cart->teleported();
    if (b.resting) markWritten(b);  // asleep, it is not written back: this is where it stands now
    if (b.asStatic) world->updateSingleAabb(b.rb.get());
  }
}

void PhysicsWorld::Impl::writeBack() {
  eachStirred([&](BodyRec& b) {
    if (!movesThisStep(b) || b.kinematic) return;
    const btTransform& xf = b.rb->getWorldTransform();
    Quat rot = fromBt(xf.getRotation());
    Vec3 pos = fromBt(xf.getOrigin()) - rot * b.com;
    Transform& t = b.obj->transform();
    t.setRotation(rot);
    t.setPosition(pos);
    markWritten(b);
  });
}

}  // namespace sc

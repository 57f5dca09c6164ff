#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/GroundPlane.hpp"
#include "engine/physics/PhysicsWorldImpl.hpp"

namespace sc {

namespace {

constexpr int kPlaneUser = -1;  // Bullet user index of ground planes: never a trigger candidate

}  // namespace

// ---- building -------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Runtime& r) : runtime(r) {}

PhysicsWorld::Impl::~Impl() { clear(); }

void PhysicsWorld::Impl::makeWorld() {
  // A fresh Bullet world per scene: nothing of an earlier scene can shape this one's results.
  // Pools for a few hundred touching pairs, not Bullet's 4,096 (3.6 MiB); past them it allocates.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  // Boxes landing on a ground plane get all their corner contacts at once.
  config->setPlaneConvexMultipointIterations(3, 3);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                    config.get());
  world->setGravity(btVector3(0, -kGravity, 0));
  world->setForceUpdateAllAabbs(false);  // static colliders are updated when they move
  btContactSolverInfo& info = world->getSolverInfo();
  info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  info.m_numIterations = 10;
}

void PhysicsWorld::Impl::clear() {
  for (auto& b : bodies) {
    dropBody(*b);
    if (b->body && b->body->backend == b.get()) b->body->backend = nullptr;
  }
  bodies.clear();
  for (auto& c : colliders)
    if (c.solidInWorld) world->removeRigidBody(c.rb.get());
  colliders.clear();
  for (auto& p : planes)
    if (p.inWorld) world->removeRigidBody(p.rb.get());
  planes.clear();
  nodes.clear();
  nodeOf.clear();
  nodeObjects.clear();
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
  scene = nullptr;
  steps = 0;
}

void PhysicsWorld::Impl::build(Scene& s) {
  clear();
  makeWorld();
  scene = &s;
  std::unordered_map<const Body*, int> bodyIndex;
  for (Component* c : s.components()) {
    auto* b = dynamic_cast<Body*>(c);
    if (!b || b->state().destroyed || b->object()->find<Body>() != b) continue;
    auto rec = std::make_unique<BodyRec>();
    rec->impl = this;
    rec->index = static_cast<int>(bodies.size());
    rec->body = b;
    rec->obj = b->object();
    rec->storedVelocity = b->velocity();
    bodyIndex[b] = rec->index;
    nodeObjects.push_back(rec->obj);
    bodies.push_back(std::move(rec));
  }
  for (Component* c : s.components()) {
    if (c->state().destroyed) continue;
    if (auto* box = dynamic_cast<BoxVolume*>(c)) {
      Collider col;
      col.box = box;
      col.obj = box->object();
      for (SceneObject* o = col.obj; o; o = o->parent()) {
        if (Body* b = o->find<Body>()) {
          col.body = bodyIndex.at(b);
          break;
        }
      }
      if (col.body >= 0) bodies[col.body]->boxes.push_back(static_cast<int>(colliders.size()));
      nodeObjects.push_back(col.obj);
      colliders.push_back(std::move(col));
    } else if (auto* v = dynamic_cast<Vehicle*>(c)) {
      Body* b = v->body();
      if (!b) {
        runtime.reportError("Vehicle on '" + v->object()->path() +
                            "' has no Body on its object: the cart cannot move");
        continue;
      }
      BodyRec& rec = *bodies[bodyIndex.at(b)];
      if (!rec.vehicle) rec.vehicle = v;
    } else if (auto* g = dynamic_cast<GroundPlane*>(c)) {
      Plane p;
      p.plane = g;
      nodeObjects.push_back(g->object());
      planes.push_back(std::move(p));
    }
  }
  for (auto& b : bodies) b->body->backend = b.get();
  buildNodes();
  updateNodes(false);
  syncStatics();
  syncPlanes();
  syncBodies();
  // What overlaps at load counts as entering at the first step.
}

int PhysicsWorld::Impl::needNode(SceneObject* o) {
  auto it = nodeOf.find(o);
  return it == nodeOf.end() ? -1 : it->second;
}

void PhysicsWorld::Impl::buildNodes() {
  // Every needed object and its ancestors, parents before children.
  std::unordered_set<const SceneObject*> want;
  for (SceneObject* o : nodeObjects)
    for (SceneObject* a = o; a && want.insert(a).second; a = a->parent()) {
    }
  std::vector<std::pair<int, SceneObject*>> ordered;  // (depth, object), scene order within a depth
  for (SceneObject* o : scene->objects()) {
    if (!want.count(o)) continue;
    int depth = 0;
    for (SceneObject* a = o->parent(); a; a = a->parent()) ++depth;
    ordered.emplace_back(depth, o);
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.first < b.first; });
  nodes.clear();
  nodeOf.clear();
  std::unordered_map<const SceneObject*, int> bodyObjects;
  for (auto& b : bodies) bodyObjects.emplace(b->obj, b->index);
  for (auto& [depth, o] : ordered) {
    Node n;
    n.obj = o;
    n.parentObj = o->parent();
    n.parent = n.parentObj ? needNode(n.parentObj) : -1;
    auto owner = bodyObjects.find(o);
    n.body = owner != bodyObjects.end() ? owner->second : n.parent >= 0 ? nodes[n.parent].body : -1;
    nodeOf[o] = static_cast<int>(nodes.size());
    nodes.push_back(n);
  }
  for (auto& c : colliders) {
    c.node = needNode(c.obj);
    c.obbStamp = 0;
  }
  for (auto& b : bodies) b->node = needNode(b->obj);
  for (auto& p : planes) p.node = needNode(p.plane->object());
}

void PhysicsWorld::Impl::updateNodes(bool bodiesOnly) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    Node& n = nodes[i];
    // After the step only what the bodies moved: a resting body asleep moved nothing.
    if (bodiesOnly && (n.body < 0 || !awake(*bodies[n.body]))) continue;
    if (!bodiesOnly && i + kFetchAhead < nodes.size()) fetchObject(nodes[i + kFetchAhead].obj);
    if (n.obj->parent() != n.parentObj) {
      // Moved to another parent: rebuild the order once, then recompute all.
      buildNodes();
      updateNodes(false);
      return;
    }
    const Transform& t = n.obj->transform();
    uint64_t parentStamp = n.parent >= 0 ? nodes[n.parent].stamp : 0;
    Vec3 lp = t.localPosition(), ls = t.localScale();
    Quat lr = t.localRotation();
    // Most of a town stands still: skip what did not change.
    if (n.stamp != 0 && parentStamp == n.parentStamp && lp == n.localPos && lr == n.localRot &&
        ls == n.localScale)
      continue;
    Affine base = n.parent >= 0 ? nodes[n.parent].world : Affine{};
    Affine world = base.then(lp, lr, ls);
    n.parentStamp = parentStamp;
    n.localPos = lp;
    n.localRot = lr;
    n.localScale = ls;
    if (n.stamp != 0 && world == n.world) continue;
    n.world = world;
    n.stamp = nextStamp++;
  }
}

Affine PhysicsWorld::Impl::parentWorld(int node) const {
  int p = nodes[node].parent;
  return p >= 0 ? nodes[p].world : Affine{};
}

const OrientedBox& PhysicsWorld::Impl::worldBox(int i) {
  Collider& c = colliders[i];
  const Node& n = nodes[c.node];
  if (c.obbStamp != n.stamp || c.obbCenter != c.box->center || c.obbSize != c.box->size) {
    c.obb = orientedBox(n.world, c.box->center, c.box->size);
    c.obbStamp = n.stamp;
    c.obbCenter = c.box->center;
    c.obbSize = c.box->size;
  }
  return c.obb;
}

bool PhysicsWorld::Impl::colliderLive(int i) const {
  const Collider& c = colliders[i];
  return c.box->isLive() && (c.body < 0 || bodies[c.body]->live);
}

// ---- each step ------------------------------------------------------------------------

void PhysicsWorld::Impl::syncStatics() {
  float floor = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider& c = colliders[i];
    fetchCollider(i + kFetchAhead);
    if (c.body >= 0) {
      c.triggerAtSync = -1;
      continue;
    }
    c.triggerAtSync = c.box->trigger ? 1 : 0;
    bool solid = !c.triggerAtSync && colliderLive(static_cast<int>(i));
    if (!solid) {
      if (c.solidInWorld) {
        world->removeRigidBody(c.rb.get());
        c.solidInWorld = false;
      }
      continue;
    }
    const OrientedBox& box = worldBox(static_cast<int>(i));
    bool place = false;
    if (!c.rb || box.half != c.shapeHalf) {
      if (c.solidInWorld) {
        world->removeRigidBody(c.rb.get());
        c.solidInWorld = false;
      }
      c.shape = boxShape(box.half);
      c.shapeHalf = box.half;
      if (!c.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
        info.m_friction = 0.8f;
        info.m_restitution = 0;
        c.rb = std::make_unique<btRigidBody>(info);
        c.rb->setUserIndex(static_cast<int>(i));
      } else {
        c.rb->setCollisionShape(c.shape.get());
      }
      place = true;
    }
    if (place || !(box == c.placed)) {
      btTransform xf(toBt(box.axes), toBt(box.center));
      c.rb->setWorldTransform(xf);
      c.rb->setInterpolationWorldTransform(xf);
      c.placed = box;
      Vec3 lo, hi;
      box.bounds(lo, hi);
      c.lowY = lo.y;
      if (c.solidInWorld) world->updateSingleAabb(c.rb.get());
    }
    if (!c.solidInWorld) {
      world->addRigidBody(c.rb.get());
      // Static colliders sleep: Bullet skips them when refreshing bounds each step.
      c.rb->setActivationState(ISLAND_SLEEPING);
      c.solidInWorld = true;
    }
    floor = std::min(floor, c.lowY);
  }
  floorY = floor;
}

void PhysicsWorld::Impl::syncPlanes() {
  for (Plane& p : planes) {
    bool live = p.plane->isLive() && !p.plane->state().destroyed;
    const Affine& at = nodes[p.node].world;
    if (!live || (p.rb && !(at == p.at))) {
      if (p.inWorld) world->removeRigidBody(p.rb.get());
      p.inWorld = false;
      p.rb.reset();
      p.shape.reset();
    }
    if (!live) continue;
    Vec3 normal = glm::length(at.linear[1]) > 1e-9f ? glm::normalize(at.linear[1]) : Vec3(0, 1, 0);
    if (!p.rb) {
      p.shape = std::make_unique<btStaticPlaneShape>(toBt(normal), glm::dot(normal, at.translation));
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p.shape.get());
      info.m_friction = 0.8f;
      p.rb = std::make_unique<btRigidBody>(info);
      p.rb->setUserIndex(kPlaneUser);
      world->addRigidBody(p.rb.get());
      p.rb->setActivationState(ISLAND_SLEEPING);
      p.inWorld = true;
      p.at = at;
    }
    if (normal.y > 0.5f) floorY = std::min(floorY, at.translation.y);
  }
  if (!std::isfinite(floorY)) floorY = -std::numeric_limits<float>::max();  // nothing to fall onto
}

// ---- the system -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) { serve(this); }

PhysicsWorld::~PhysicsWorld() {
  if (serving() == this) serve(nullptr);
  // Leave the runtime's list if it still runs (it may have ended first).
  try {
    Runtime& r = Runtime::get();
    if (&r == &impl_->runtime) r.removeSystem(this);
  } catch (const std::exception&) {
  }
}

void PhysicsWorld::sceneLoaded(Scene& scene) { impl_->build(scene); }

void PhysicsWorld::sceneUnloading(Scene&) { impl_->clear(); }

void PhysicsWorld::physicsStep(float dt) {
  Impl& w = *impl_;
  if (!w.scene || !w.world) return;
  ++w.steps;
  w.updateNodes(false);
  w.syncStatics();
  w.syncPlanes();
  w.syncBodies();
  for (auto& b : w.bodies) {
    if (!b->live || !b->cart || b->vehicle->state().destroyed) continue;
    if (b->vehicle->enabled())
      b->cart->beforeStep(*b->vehicle, dt);
    else
      b->cart->coast();
  }
  for (auto& b : w.bodies) {
    float drag = b->body->linearDrag;
    if (b->live && !b->kinematic && drag > 0)
      b->rb->setLinearVelocity(b->rb->getLinearVelocity() * std::exp(-drag * dt));
  }
  w.wakeRestingNear(dt);
  w.world->stepSimulation(dt, 0);
  w.settleResting(dt);
  for (auto& b : w.bodies)
    if (b->live && b->cart && !b->vehicle->state().destroyed) b->cart->afterStep(*b->vehicle, dt, w.floorY);
  w.writeBack();
  w.updateNodes(true);
  for (auto& b : w.bodies)
    if (Impl::awake(*b)) w.world->updateSingleAabb(b->rb.get());
  w.deliverTriggers();
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

PhysicsWorld::Counts PhysicsWorld::counts() const {
  Counts n;
  for (size_t i = 0; i < impl_->colliders.size(); ++i) {
    const auto& c = impl_->colliders[i];
    if (c.solidInWorld) ++n.staticColliders;
    if (c.box->trigger && impl_->colliderLive(static_cast<int>(i))) ++n.triggers;
  }
  for (const auto& b : impl_->bodies) {
    if (b->live) ++n.bodies;
    if (b->live && b->cart) ++n.carts;
  }
  return n;
}

}  // namespace sc

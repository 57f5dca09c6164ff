/*
 * Mirrors one scene in a Bullet world and advances both together. Building records the scene's
 * bodies, boxes and planes in arrays that refer to each other by index, plus a parents-first table
 * of nodes with their world placements. A step takes the scene's noted changes, brings Bullet up
 * to date, drives the carts, simulates, writes the results back and then delivers trigger entries.
 * Node stamps and the stale and changed lists carry the news between these stages, so their order
 * matters: each stage reads what the one before has settled.
 */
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
  // The world keeps plain pointers to these four parts, so they are made before it and clear()
  // lets go of them after it.
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<StepWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  // kGravity is a positive size; the sign here makes it pull down along Y.
  world->setGravity(btVector3(0, -kGravity, 0));
  world->setForceUpdateAllAabbs(false);  // static colliders are updated when they move
  btContactSolverInfo& info = world->getSolverInfo();
  // The solver takes constraints in the order it holds them instead of shuffling them, which keeps
  // runs repeatable.
  info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  info.m_numIterations = 10;
}

// Rigid bodies leave the world before the records that own them go, and the world goes before the
// parts it points to. With nothing built the lists are empty and the resets do nothing, so build()
// and the destructor can both call it at any time.
void PhysicsWorld::Impl::clear() {
  for (auto& b : bodies) {
    dropBody(*b);
    // The link is cut only if it still leads to this record; a Body that has since been given
    // another backend keeps it.
    if (b->body && b->body->backend == b.get()) b->body->backend = nullptr;
  }
  bodies.clear();
  quiet.clear();
  for (auto& c : colliders)
    if (c.solidInWorld) world->removeRigidBody(c.rb.get());
  colliders.clear();
  for (auto& p : planes)
    if (p.inWorld) world->removeRigidBody(p.rb.get());
  planes.clear();
  for (Node& n : nodes) n.obj->setWatched(false);
  nodes.clear();
  nodeOf.clear();
  nodeObjects.clear();
  changedNow.clear();
  staleStatics.clear();
  liveTriggers.clear();
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
  scene = nullptr;
  steps = 0;
}

// Bodies are gathered in a pass of their own, because the second pass looks up the body index of
// boxes and vehicles that may come earlier in the component list than their Body.
void PhysicsWorld::Impl::build(Scene& s) {
  clear();
  makeWorld();
  scene = &s;
  std::unordered_map<const Body*, int> bodyIndex;
  for (Component* c : s.components()) {
    auto* b = dynamic_cast<Body*>(c);
    // Only the Body that find() returns for an object gets a record; a second one on the same
    // object is passed over, so the object never has two rigid bodies.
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
      // The nearest Body upwards, beginning with the box's own object, owns the box. Under a Body
      // nested in another Body's object, the inner one wins. A negative body index marks a static
      // collider.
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
      // The first Vehicle in component order drives the body; later ones for the same body are
      // ignored.
      if (!rec.vehicle) rec.vehicle = v;
    } else if (auto* g = dynamic_cast<GroundPlane*>(c)) {
      Plane p;
      p.plane = g;
      nodeObjects.push_back(g->object());
      planes.push_back(std::move(p));
    }
  }
  // The address handed out stays good while the array grows, since the records sit behind
  // unique_ptr and do not move.
  for (auto& b : bodies) b->body->backend = b.get();
  quiet.assign(bodies.size(), 0);
  // Nodes come first because the syncs below read world placements from them, and the floor comes
  // after the statics and planes it is measured from.
  buildNodes();
  updateAllNodes();
  // What was noted while the scene was made is in what is read now.
  s.takeChanged(changedObjects);
  syncStatics();
  syncPlanes();
  updateFloor();
  syncBodies();
  // What overlaps at load counts as entering at the first step, which tests every trigger.
  allChanged = true;
}

// Gives -1 for an object that is not tracked, which takeChanges() skips.
int PhysicsWorld::Impl::needNode(SceneObject* o) {
  auto it = nodeOf.find(o);
  return it == nodeOf.end() ? -1 : it->second;
}

void PhysicsWorld::Impl::buildNodes() {
  // Every needed object and its ancestors, parents before children.
  std::unordered_set<const SceneObject*> want;
  // The climb stops at the first object already in the set, because its ancestors went in with it.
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
  // A root has depth 0, its child 1, so sorting by depth lets needNode() below find a parent that
  // is already numbered. Being stable, the sort leaves scene order intact among equals.
  std::stable_sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.first < b.first; });
  nodes.clear();
  nodeOf.clear();
  for (auto& [depth, o] : ordered) {
    Node n;
    n.obj = o;
    n.parentObj = o->parent();
    n.parent = n.parentObj ? needNode(n.parentObj) : -1;
    const int at = static_cast<int>(nodes.size());
    if (n.parent >= 0) nodes[n.parent].children.push_back(at);
    nodeOf[o] = at;
    o->setWatched(true);
    nodes.push_back(std::move(n));
  }
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider& c = colliders[i];
    c.node = needNode(c.obj);
    c.obbStamp = 0;
    nodes[c.node].colliders.push_back(static_cast<int>(i));
  }
  for (auto& b : bodies) {
    b->node = needNode(b->obj);
    nodes[b->node].body = b->index;
  }
  for (auto& p : planes) p.node = needNode(p.plane->object());
}

// Each node gets a new stamp whether or not it moved, and a parent stamp of 0 stands for no
// parent. refreshNode() later compares against these stored values to tell whether a node must be
// worked out again.
void PhysicsWorld::Impl::updateAllNodes() {
  // Parents come before their children.
  for (size_t i = 0; i < nodes.size(); ++i) {
    Node& n = nodes[i];
    const Transform& t = n.obj->transform();
    n.localPos = t.localPosition();
    n.localRot = t.localRotation();
    n.localScale = t.localScale();
    n.parentStamp = n.parent >= 0 ? nodes[n.parent].stamp : 0;
    Affine base = n.parent >= 0 ? nodes[n.parent].world : Affine{};
    n.world = base.then(n.localPos, n.localRot, n.localScale);
    n.stamp = nextStamp++;
  }
}

Affine PhysicsWorld::Impl::parentWorld(int node) const {
  int p = nodes[node].parent;
  return p >= 0 ? nodes[p].world : Affine{};
}

// The box is worked out again only when its node's stamp, its center or its size differs from what
// the cached one was made from. The reference points into the collider, so a later call for the
// same box can change what it shows.
const OrientedBox& PhysicsWorld::Impl::worldBox(int i) {
  Collider& c = colliders[i];
  const Node& n = nodes[c.node];
  const Vec3 center = c.box->center(), size = c.box->size();
  if (c.obbStamp != n.stamp || c.obbCenter != center || c.obbSize != size) {
    c.obb = orientedBox(n.world, center, size);
    c.obbStamp = n.stamp;
    c.obbCenter = center;
    c.obbSize = size;
  }
  return c.obb;
}

// For a box on a body this relies on the live flag held in the body's record, not on a fresh look
// at the body's object.
bool PhysicsWorld::Impl::colliderLive(int i) const {
  const Collider& c = colliders[i];
  return c.box->isLive() && (c.body < 0 || bodies[c.body]->live);
}

// ---- each step ------------------------------------------------------------------------

void PhysicsWorld::Impl::syncStatics() {
  for (size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i].body < 0) syncStatic(i);
  floorStale = true;
}

void PhysicsWorld::Impl::syncChangedStatics() {
  if (staleStatics.empty()) return;
  // In scene order, as a pass over every collider would meet them: Bullet's world then holds
  // them in the same order.
  std::sort(staleStatics.begin(), staleStatics.end());
  for (int i : staleStatics) {
    // Cleared so that markCollider() can list the collider again after its next change.
    colliders[i].staleStatic = false;
    syncStatic(static_cast<size_t>(i));
  }
  staleStatics.clear();
  floorStale = true;
}

// Brings one static box in line with its collider: out of the world when it is a trigger or not
// live, otherwise present with the right shape and place. The rigid body and shape are kept while
// it is out, so a box that returns unchanged is just added again.
void PhysicsWorld::Impl::syncStatic(size_t i) {
  Collider& c = colliders[i];
  bool solid = !c.box->trigger() && colliderLive(static_cast<int>(i));
  if (!solid) {
    if (c.solidInWorld) {
      world->removeRigidBody(c.rb.get());
      c.solidInWorld = false;
    }
    return;
  }
  const OrientedBox& box = worldBox(static_cast<int>(i));
  bool place = false;
  if (!c.rb || box.half != c.shapeHalf) {
    // It leaves the world before its shape is replaced, so Bullet holds no pairs or contacts made
    // with the old shape, which is freed just below.
    if (c.solidInWorld) {
      world->removeRigidBody(c.rb.get());
      c.solidInWorld = false;
    }
    c.shape = boxShape(box.half);
    c.shapeHalf = box.half;
    if (!c.rb) {
      // A mass of 0 makes the body static in Bullet.
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
      info.m_friction = 0.8f;
      info.m_restitution = 0;
      c.rb = std::make_unique<btRigidBody>(info);
      // User indices tell the kinds apart in broadphase queries: collider 3 carries 3, a ground
      // plane -1, and -5 is read back as body 3 (-(-5) - 2).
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
    // Bullet does not refresh the bounds of a sleeping static by itself here, so a moved one would
    // be found at its old place. One outside the world gets its bounds when it is added.
    if (c.solidInWorld) world->updateSingleAabb(c.rb.get());
  }
  if (!c.solidInWorld) {
    world->addRigidBody(c.rb.get());
    // Static colliders sleep: Bullet skips them when refreshing bounds each step.
    c.rb->setActivationState(ISLAND_SLEEPING);
    c.solidInWorld = true;
  }
}

// Takes the lowest point of the static boxes in the world and the height of the planes that face
// up. A box reaching down to -1 beside a plane at 0 gives -1.
void PhysicsWorld::Impl::updateFloor() {
  float floor = std::numeric_limits<float>::infinity();
  for (const Collider& c : colliders)
    if (c.body < 0 && c.solidInWorld) floor = std::min(floor, c.lowY);
  for (const Plane& p : planes) {
    if (!p.inWorld) continue;
    Vec3 up = p.at.linear[1];
    Vec3 normal = glm::length(up) > 1e-9f ? glm::normalize(up) : Vec3(0, 1, 0);
    // The normal's y is the cosine of its tilt, so a plane counts only when it leans less than 60
    // degrees from level. Its height is taken at its object's origin.
    if (normal.y > 0.5f) floor = std::min(floor, p.at.translation.y);
  }
  floorY = std::isfinite(floor) ? floor : -std::numeric_limits<float>::max();  // nothing to fall onto
  floorStale = false;
}

void PhysicsWorld::Impl::syncPlanes() {
  for (Plane& p : planes) {
    bool live = p.plane->isLive() && !p.plane->state().destroyed;
    const Affine& at = nodes[p.node].world;
    // A moved plane is not shifted but thrown away and made anew below; the body goes before the
    // shape it points to.
    if (!live || (p.rb && !(at == p.at))) {
      if (p.inWorld) world->removeRigidBody(p.rb.get());
      if (p.rb) floorStale = true;
      p.inWorld = false;
      p.rb.reset();
      p.shape.reset();
    }
    if (!live) continue;
    Vec3 normal = glm::length(at.linear[1]) > 1e-9f ? glm::normalize(at.linear[1]) : Vec3(0, 1, 0);
    if (!p.rb) {
      // The constant is the plane's distance from the origin along its normal: for normal (0, 1,
      // 0) and a place of (5, 2, 7) it is 2.
      p.shape = std::make_unique<btStaticPlaneShape>(toBt(normal), glm::dot(normal, at.translation));
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p.shape.get());
      info.m_friction = 0.8f;
      p.rb = std::make_unique<btRigidBody>(info);
      p.rb->setUserIndex(kPlaneUser);
      world->addRigidBody(p.rb.get());
      p.rb->setActivationState(ISLAND_SLEEPING);
      p.inWorld = true;
      p.at = at;
      floorStale = true;
    }
  }
}

// ---- the system -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) { serve(this); }

PhysicsWorld::~PhysicsWorld() {
  // Another world may have taken over serving since, and then it stays.
  if (serving() == this) serve(nullptr);
  // Leave the runtime's list if it still runs (it may have ended first).
  try {
    // Runtime::get() may throw, and nothing may escape a destructor. The address check keeps this
    // from touching a different runtime than the one it was made with.
    Runtime& r = Runtime::get();
    if (&r == &impl_->runtime) r.removeSystem(this);
  } catch (const std::exception&) {
  }
}

void PhysicsWorld::sceneLoaded(Scene& scene) { impl_->build(scene); }

// Must run while the scene's objects still exist, because clear() unwatches them and resets their
// bodies' backends.
void PhysicsWorld::sceneUnloading(Scene&) { impl_->clear(); }

void PhysicsWorld::physicsStep(float dt) {
  Impl& w = *impl_;
  if (!w.scene || !w.world) return;
  // Counted before changes are taken, because markCollider() stamps colliders with this number and
  // needsTest() compares against it. Both calls of takeChanges() below share one number, so a
  // collider is listed once per step.
  ++w.steps;
  // Only what changed since the last step is looked at: a town standing still costs nothing.
  w.takeChanges();
  w.syncChangedStatics();
  w.syncPlanes();
  if (w.floorStale) w.updateFloor();
  w.syncBodies();
  w.eachStirred([&](Impl::BodyRec& b) {
    if (!b.live || !b.cart || b.vehicle->state().destroyed) return;
    if (b.vehicle->enabled())
      b.cart->beforeStep(*b.vehicle, dt);
    else
      b.cart->coast();
  });
  // (A quiet body stands still: its velocity is zero, and so would stay.)
  w.eachStirred([&](Impl::BodyRec& b) {
    // The exponential makes the loss independent of how time is cut into steps. With drag 0.5 and
    // dt 0.02 the factor is exp(-0.01), about 0.99.
    float drag = b.body->linearDrag;
    if (b.live && !b.kinematic && drag > 0)
      b.rb->setLinearVelocity(b.rb->getLinearVelocity() * std::exp(-drag * dt));
  });
  // Comes after the carts and drag have set the velocities, since the reach is computed from them:
  // at 20 units/s and dt 0.02 it is 20 * 2 * 0.02 + 0.5 = 1.3 units.
  w.wakeRestingNear(dt);
  // With 0 as the substep limit Bullet takes dt as one whole step, with no time carried over to
  // the next call.
  w.world->stepSimulation(dt, 0);
  // Reads the activation states the simulation has just left, to find the pieces that came to
  // rest.
  w.settleResting(dt);
  w.eachStirred([&](Impl::BodyRec& b) {
    if (b.live && b.cart && !b.vehicle->state().destroyed) b.cart->afterStep(*b.vehicle, dt, w.floorY);
  });
  w.writeBack();
  // The bodies' new places (static colliders noted here are synced at the next step).
  w.takeChanges();
  // The trigger pass reads bounds from the broadphase, so these must match the new places before
  // it runs.
  w.eachStirred([&](Impl::BodyRec& b) {
    if (Impl::movesThisStep(b)) w.world->updateSingleAabb(b.rb.get());
  });
  w.deliverTriggers();
  // Emptied only after the trigger pass has used it; the list of stale statics is left for the
  // next step.
  w.changedNow.clear();
  w.allChanged = false;
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

bool PhysicsWorld::trackingAgrees(std::string& why) const {
  if (!impl_->scene) return true;
  return impl_->trackingAgrees(why);
}

// Ground planes are not among the static colliders counted, triggers on bodies are counted with
// the rest, and a cart counts as a body too.
PhysicsWorld::Counts PhysicsWorld::counts() const {
  Counts n;
  for (size_t i = 0; i < impl_->colliders.size(); ++i) {
    const auto& c = impl_->colliders[i];
    if (c.solidInWorld) ++n.staticColliders;
    if (c.box->trigger() && impl_->colliderLive(static_cast<int>(i))) ++n.triggers;
  }
  for (const auto& b : impl_->bodies) {
    if (b->live) ++n.bodies;
    if (b->live && b->cart) ++n.carts;
  }
  return n;
}

}  // namespace sc

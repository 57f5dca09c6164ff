// Change tracking: the scene notes every write to a watched object (its
// transform, shown state, a component's enabled flag or fields, a box's
// fields); each step the world takes those notes and looks again only at the
// nodes of those objects and below them, and at their colliders.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/PhysicsWorldImpl.hpp"

namespace sc {

void PhysicsWorld::Impl::refreshNode(int i) {
  Node& n = nodes[i];
  const Transform& t = n.obj->transform();
  uint64_t parentStamp = n.parent >= 0 ? nodes[n.parent].stamp : 0;
  Vec3 lp = t.localPosition(), ls = t.localScale();
  Quat lr = t.localRotation();
  if (parentStamp == n.parentStamp && lp == n.localPos && lr == n.localRot && ls == n.localScale) return;
  Affine base = n.parent >= 0 ? nodes[n.parent].world : Affine{};
  Affine world = base.then(lp, lr, ls);
  n.parentStamp = parentStamp;
  n.localPos = lp;
  n.localRot = lr;
  n.localScale = ls;
  if (world == n.world) return;
  n.world = world;
  n.stamp = nextStamp++;
  stir(n.body);
  for (int c : n.colliders) markCollider(c);
  for (int child : n.children) refreshNode(child);
}

void PhysicsWorld::Impl::markCollider(int i) {
  Collider& c = colliders[i];
  stir(c.body);
  if (c.changedAt != steps) {
    c.changedAt = steps;
    changedNow.push_back(i);
  }
  if (c.body < 0 && !c.staleStatic) {
    c.staleStatic = true;
    staleStatics.push_back(i);
  }
}

void PhysicsWorld::Impl::takeChanges() {
  scene->takeChanged(changedObjects);
  for (SceneObject* o : changedObjects) {
    int i = needNode(o);
    if (i < 0) continue;
    stir(nodes[i].body);
    // Its boxes' fields or liveness may have changed even where it did not move.
    for (int c : nodes[i].colliders) markCollider(c);
    refreshNode(i);
  }
}

bool PhysicsWorld::Impl::trackingAgrees(std::string& why) const {
  // Every node's world as a computation from scratch gives it, parents first.
  std::vector<Affine> fresh(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    const Transform& t = n.obj->transform();
    Affine base = n.parent >= 0 ? fresh[static_cast<size_t>(n.parent)] : Affine{};
    fresh[i] = base.then(t.localPosition(), t.localRotation(), t.localScale());
    if (!(fresh[i] == n.world)) {
      why = "node " + n.obj->path() + " is not where its transform puts it";
      return false;
    }
  }
  float floor = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < colliders.size(); ++i) {
    const Collider& c = colliders[i];
    const int ci = static_cast<int>(i);
    if (c.liveTrigger != (c.box->trigger() && colliderLive(ci))) {
      why = "trigger " + c.obj->path() + " is taken as " + (c.liveTrigger ? "live" : "not live");
      return false;
    }
    if (c.body >= 0) continue;
    const bool solid = !c.box->trigger() && colliderLive(ci);
    if (solid != c.solidInWorld) {
      why = "static box " + c.obj->path() + " is " + (c.solidInWorld ? "in" : "out of") + " the world";
      return false;
    }
    if (!solid) continue;
    if (!(orientedBox(fresh[static_cast<size_t>(c.node)], c.box->center(), c.box->size()) == c.placed)) {
      why = "static box " + c.obj->path() + " is not where its object puts it";
      return false;
    }
    floor = std::min(floor, c.lowY);
  }
  for (const Plane& p : planes) {
    if (!p.inWorld) continue;
    Vec3 up = p.at.linear[1];
    Vec3 normal = glm::length(up) > 1e-9f ? glm::normalize(up) : Vec3(0, 1, 0);
    if (normal.y > 0.5f) floor = std::min(floor, p.at.translation.y);
  }
  if (!std::isfinite(floor)) floor = -std::numeric_limits<float>::max();
  if (floor != floorY) {
    why = "the floor is taken at " + std::to_string(floorY) + " instead of " + std::to_string(floor);
    return false;
  }
  return bodiesAgree(why);
}

bool PhysicsWorld::Impl::bodiesAgree(std::string& why) const {
  for (const auto& bp : bodies) {
    const BodyRec& b = *bp;
    const bool live = b.obj->shown() && !b.body->state().destroyed;
    if (live != b.live) {
      why = "body " + b.obj->path() + " is taken as " + (b.live ? "live" : "not live");
      return false;
    }
    if (!live) continue;
    for (size_t k = 0; k < b.boxes.size(); ++k) {
      const BoxVolume* box = colliders[b.boxes[k]].box;
      if (k >= b.built.size() || b.built[k] != static_cast<char>(box->isLive() && !box->trigger())) {
        why = "body " + b.obj->path() + " is built with other boxes than it has";
        return false;
      }
    }
    if (!b.asStatic) continue;
    // Asleep, it stands in Bullet where its object stands (to rounding: Bullet placed it last).
    const Transform& t = b.obj->transform();
    const Vec3 at = t.position() + t.rotation() * b.com;
    const btTransform& xf = b.rb->getWorldTransform();
    if (glm::length(fromBt(xf.getOrigin()) - at) > 1e-4f ||
        std::fabs(glm::dot(fromBt(xf.getRotation()), t.rotation())) < 1 - 1e-6f) {
      why = "resting body " + b.obj->path() + " is asleep elsewhere than its object";
      return false;
    }
  }
  return true;
}

}  // namespace sc

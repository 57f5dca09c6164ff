// Trigger entries: after each step every live trigger box is tested against
// the live solid boxes near it; each pair that overlaps now and did not at
// the previous step is delivered once, triggers in scene order, entering
// colliders in scene order. A trigger is tested again only when something
// that could change what it holds has changed: itself, what it holds, or a
// body or a changed collider whose bounds meet its own.
#include <algorithm>
#include <iterator>

#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/PhysicsWorldImpl.hpp"

namespace sc {

namespace {

struct Gather final : btBroadphaseAabbCallback {
  explicit Gather(std::vector<int>& out) : out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    int user = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
    if (user != -1) out.push_back(user);
    return true;
  }
  std::vector<int>& out;
};

// Bounds as the broadphase holds them (its test counts touching as meeting), a hair larger.
struct Bounds {
  Vec3 lo, hi;
  bool meets(Vec3 a, Vec3 b) const {
    constexpr float kHair = 1e-3f;
    return glm::all(glm::lessThanEqual(lo - kHair, b)) && glm::all(glm::greaterThanEqual(hi + kHair, a));
  }
};

Bounds broadphaseBounds(const btCollisionObject& o) {
  const btBroadphaseProxy* p = o.getBroadphaseHandle();
  return {fromBt(p->m_aabbMin), fromBt(p->m_aabbMax)};
}

}  // namespace

void PhysicsWorld::Impl::updateLiveTriggers() {
  auto wanted = [&](int i) { return colliders[i].box->trigger() && colliderLive(i); };
  if (allChanged) {
    liveTriggers.clear();
    for (size_t i = 0; i < colliders.size(); ++i) {
      Collider& c = colliders[i];
      c.liveTrigger = wanted(static_cast<int>(i));
      if (c.liveTrigger)
        liveTriggers.push_back(static_cast<int>(i));
      else
        c.inside.clear();
    }
    return;
  }
  bool dropped = false;
  size_t listed = liveTriggers.size();
  for (int i : changedNow) {
    Collider& c = colliders[i];
    bool w = wanted(i);
    if (w == c.liveTrigger) continue;
    c.liveTrigger = w;
    if (w) {
      liveTriggers.push_back(i);
    } else {
      c.inside.clear();  // what it overlapped is forgotten: shown again, it reports anew
      dropped = true;
    }
  }
  if (dropped) std::erase_if(liveTriggers, [&](int i) { return !colliders[i].liveTrigger; });
  if (liveTriggers.size() != listed || dropped) std::sort(liveTriggers.begin(), liveTriggers.end());
}

bool PhysicsWorld::Impl::needsTest(int t) const {
  const Collider& c = colliders[t];
  if (allChanged || c.body >= 0 || c.changedAt == steps || c.retest) return true;
  for (int j : c.inside)
    if (colliders[j].body >= 0 || colliders[j].changedAt == steps) return true;
  return false;
}

bool PhysicsWorld::Impl::testTrigger(int t) {
  Collider& tc = colliders[t];
  tc.retest = false;
  const OrientedBox trig = worldBox(t);
  Vec3 lo, hi;
  trig.bounds(lo, hi);
  candidates.clear();
  Gather gather(candidates);
  broadphase->aabbTest(toBt(lo), toBt(hi), gather);

  now.clear();
  auto consider = [&](int j) {
    const Collider& c = colliders[j];
    if (c.obj == tc.obj || c.box->trigger() || !colliderLive(j)) return;
    if (overlap(trig, worldBox(j))) now.push_back(j);
  };
  for (int user : candidates) {
    if (user >= 0) {
      consider(user);
    } else {
      int body = -user - 2;
      if (body == tc.body) continue;  // a body does not enter its own triggers
      for (int j : bodies[body]->solids) consider(j);
    }
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());

  std::vector<int> before = std::move(tc.inside);
  tc.inside = now;
  std::vector<int> fresh;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(fresh));
  bool gameCodeRan = false;
  for (int j : fresh) {
    Collider& trigger = colliders[t];
    // An earlier entry may have hidden or switched off either side.
    if (!trigger.box->trigger() || !colliderLive(t)) {
      trigger.inside.clear();
      trigger.retest = true;
      break;
    }
    if (!colliderLive(j)) {
      // Not delivered: the pair stays new for the next step.
      trigger.inside.erase(std::lower_bound(trigger.inside.begin(), trigger.inside.end(), j));
      trigger.retest = true;
      continue;
    }
    gameCodeRan = true;
    runtime.deliverTrigger(trigger.obj, Contact{colliders[j].box, colliders[j].obj});
  }
  return gameCodeRan;
}

void PhysicsWorld::Impl::deliverTriggers() {
  updateLiveTriggers();
  // What may have come to meet a trigger: the bodies, and the static colliders changed in this step.
  std::vector<Bounds> movers;
  for (const auto& b : bodies)
    if (b->live) movers.push_back(broadphaseBounds(*b->rb));
  for (int i : changedNow)
    if (colliders[i].body < 0 && colliders[i].solidInWorld)
      movers.push_back(broadphaseBounds(*colliders[i].rb));
  for (size_t k = 0; k < liveTriggers.size(); ++k) {
    const int t = liveTriggers[k];
    bool test = needsTest(t);
    if (!test && !movers.empty()) {
      Vec3 lo, hi;
      worldBox(t).bounds(lo, hi);
      test = std::any_of(movers.begin(), movers.end(), [&](const Bounds& m) { return m.meets(lo, hi); });
    }
    if (!test || !testTrigger(t)) continue;
    // Game code ran: it may have shown, hidden, switched or moved any box, so every later one is
    // looked at as it stands now, as a pass over all of them would.
    for (size_t i = static_cast<size_t>(t) + 1; i < colliders.size(); ++i) {
      if (!colliders[i].box->trigger() || !colliderLive(static_cast<int>(i))) {
        colliders[i].inside.clear();
        continue;
      }
      testTrigger(static_cast<int>(i));
    }
    return;
  }
}

}  // namespace sc

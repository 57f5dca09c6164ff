// Trigger entries: after each step every live trigger box is tested against
// the live solid boxes near it; each pair that overlaps now and did not at
// the previous step is delivered once, triggers in scene order, entering
// colliders in scene order.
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

}  // namespace

void PhysicsWorld::Impl::deliverTriggers() {
  // Until the first entry runs game code, the sync's reading of which static boxes are triggers holds:
  // the boxes that were not need not be fetched again.
  bool gameCodeRan = false;
  auto knownSolid = [&](size_t i) { return !gameCodeRan && colliders[i].triggerAtSync == 0; };
  for (size_t ti = 0; ti < colliders.size(); ++ti) {
    const int t = static_cast<int>(ti);
    if (ti + kFetchAhead < colliders.size() && !knownSolid(ti + kFetchAhead)) fetchCollider(ti + kFetchAhead);
    if (knownSolid(ti) || !colliders[ti].box->trigger || !colliderLive(t)) {
      colliders[ti].inside.clear();
      continue;
    }
    const OrientedBox trig = worldBox(t);
    Vec3 lo, hi;
    trig.bounds(lo, hi);
    candidates.clear();
    Gather gather(candidates);
    broadphase->aabbTest(toBt(lo), toBt(hi), gather);

    now.clear();
    const Collider& tc = colliders[ti];
    auto consider = [&](int j) {
      const Collider& c = colliders[j];
      if (c.obj == tc.obj || c.box->trigger || !colliderLive(j)) return;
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

    std::vector<int> before = std::move(colliders[ti].inside);
    colliders[ti].inside = now;
    std::vector<int> fresh;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(fresh));
    for (int j : fresh) {
      Collider& trigger = colliders[ti];
      // An earlier entry may have hidden or switched off either side.
      if (!trigger.box->trigger || !colliderLive(t)) {
        trigger.inside.clear();
        break;
      }
      if (!colliderLive(j)) {
        // Not delivered: the pair stays new for the next step.
        trigger.inside.erase(std::lower_bound(trigger.inside.begin(), trigger.inside.end(), j));
        continue;
      }
      gameCodeRan = true;
      runtime.deliverTrigger(trigger.obj, Contact{colliders[j].box, colliders[j].obj});
    }
  }
}

}  // namespace sc

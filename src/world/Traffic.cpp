/*
 * Drives its object toward waypoint CurrNodeID and raises the index on arrival, until `nega` holds
 * it at the end of the path.
 */
#include "world/Traffic.hpp"

#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "world/TrafficPaths.hpp"

void Traffic::onFirstRun() {
  nega = false;
  once = false;
}

void Traffic::everyFrame() {
  if (!path || path->nodes.empty()) return;
  const int32_t count = static_cast<int32_t>(path->nodes.size());
  // A target outside the list (set so by the scene) would read past its end.
  if (CurrNodeID < 0 || CurrNodeID >= count) return;
  if (CurrNodeID == 0) {
    nega = false;
    once = false;
  }
  sc::Transform& t = transform();
  sc::Vec3 d = path->GetNodepos(CurrNodeID) - t.position();
  const float dist2 = glm::dot(d, d);
  // The squared length is compared, so ReachDistance 4 means within 2 units; the tiny bound keeps
  // normalize from a zero vector.
  if (dist2 > ReachDistance && dist2 > 1e-12f) {
    const float dt = sc::time().frameTime();
    sc::Vec3 dir = glm::normalize(d);
    t.translate(dir * speed * dt);
    t.setRotation(sc::slerpClamped(t.rotation(), sc::lookRotation(dir), rot * dt));
  } else if (!nega) {
    ++CurrNodeID;
  }
  // With 5 waypoints, reaching number 4 raises the index to 5; stepping back to 4 in the same
  // frame keeps the next frame from returning early.
  if (CurrNodeID >= count) {
    nega = true;
    if (!once) --CurrNodeID;
    once = true;
  }
}

void Traffic::ChangeDestNode() {
  const int32_t last = path ? static_cast<int32_t>(path->nodes.size()) - 1 : 0;
  CurrNodeID = CurrNodeID + 1 > last ? (last < 0 ? 0 : last) : CurrNodeID + 1;
}

void Traffic::ChangeDestNegNode() {}

SC_REGISTER(Traffic) {
  SC_FIELD(path);
  SC_FIELD(ReachDistance);
  SC_FIELD(draw);
  SC_FIELD(speed);
  SC_FIELD(rot);
  SC_FIELD(CurrNodeID);
  SC_FIELD(nega);
  SC_FIELD(once);
  SC_METHOD(ChangeDestNode);
  SC_METHOD(ChangeDestNegNode);
}

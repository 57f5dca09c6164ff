#include "engine/physics/ViewFraming.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/SightFade.hpp"
#include "platform/Asset.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/MeshView.hpp"
#include "platform/SceneObject.hpp"

namespace sc::framing {

namespace {

float tanHalf(float vfovDeg) { return std::tan(std::clamp(vfovDeg, 1.0f, 170.0f) * 0.5f * kDegToRad); }

// The corners of a box of `size` round `centre` (both local to `o`, scaled by `scale`) go into the
// extent, in the frame of the cart at `origin` turned by `toCart`.
void addBox(const SceneObject& o, Vec3 centre, Vec3 size, Vec3 scale, Vec3 origin, Quat toCart, Vec3& lo,
            Vec3& hi) {
  const Transform& t = o.transform();
  const Quat turn = t.rotation();
  const Vec3 at = t.position();
  for (int k = 0; k < 8; ++k) {
    Vec3 corner((k & 1 ? 0.5f : -0.5f) * size.x, (k & 2 ? 0.5f : -0.5f) * size.y,
                (k & 4 ? 0.5f : -0.5f) * size.z);
    Vec3 p = toCart * (at + turn * ((centre + corner) * scale) - origin);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

void gather(const SceneObject& o, Vec3 scale, Vec3 origin, Quat toCart, Vec3& lo, Vec3& hi) {
  scale *= o.transform().localScale();
  for (const MeshView* m : o.findAll<MeshView>()) addBox(o, Vec3(0), m->size, scale, origin, toCart, lo, hi);
  for (const BoxVolume* b : o.findAll<BoxVolume>())
    if (!b->trigger) addBox(o, b->center, b->size, scale, origin, toCart, lo, hi);
  for (const SceneObject* c : o.children()) gather(*c, scale, origin, toCart, lo, hi);
}

// Where the segment a-b, in the frame of a box of half size `half` round the origin, enters it
// (0..1); above 1 when it misses.
float entry(Vec3 a, Vec3 b, Vec3 half) {
  float t0 = 0, t1 = 1;
  const Vec3 d = b - a;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-7f) {
      if (std::fabs(a[k]) > half[k]) return 2;
      continue;
    }
    float u = (-half[k] - a[k]) / d[k], v = (half[k] - a[k]) / d[k];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return 2;
  }
  return t0;
}

bool under(const SceneObject* o, const SceneObject* top) {
  for (; o; o = o->parent())
    if (o == top) return true;
  return false;
}

Vec3 worldScale(const SceneObject& o) {
  Vec3 s(1);
  for (const SceneObject* p = &o; p; p = p->parent()) s *= p->transform().localScale();
  return s;
}

// Calls `hit` with each shown opaque mesh's object (not under `skip`) the segment crosses and where
// it enters it (0..1).
template <class Hit>
void crossed(const std::vector<SceneObject*>& objects, Vec3 from, Vec3 to, const SceneObject* skip,
             const Sight& sight, Hit hit) {
  for (const SceneObject* o : objects) {
    if (!o->shown() || (skip && under(o, skip))) continue;
    float nearest = 2;
    for (const MeshView* m : o->findAll<MeshView>()) {
      const Material* mat = m->material;
      // See-through and drawn-over meshes (rings, beams, the guide) hide nothing.
      if (!m->enabled() || (mat && (mat->overlay || mat->color.a * mat->alpha < 0.999f))) continue;
      const Transform& t = o->transform();
      const Vec3 scale = glm::max(glm::abs(worldScale(*o)), Vec3(1e-6f));
      // Drawn see-through (at most half strength) it hides nothing.
      if (sightAlpha(t.position(), 0.5f * glm::length(m->size * scale), sight.eye, sight.to, sight.reach) <=
          0.5f)
        continue;
      const Quat back = glm::inverse(t.rotation());
      Vec3 a = back * (from - t.position()) / scale, b = back * (to - t.position()) / scale;
      Vec3 half = glm::abs(m->size) * 0.5f;
      if (m->shape == "plane") half.y = 1e-3f;  // flat, whatever its size says
      nearest = std::min(nearest, entry(a, b, half));
    }
    if (nearest <= 1) hit(o, nearest);
  }
}

}  // namespace

std::vector<const SceneObject*> between(const std::vector<SceneObject*>& objects, Vec3 from, Vec3 to,
                                        const SceneObject* skip, const Sight& sight) {
  std::vector<const SceneObject*> out;
  crossed(objects, from, to, skip, sight, [&](const SceneObject* o, float) { out.push_back(o); });
  return out;
}

float firstHit(const std::vector<SceneObject*>& objects, Vec3 from, Vec3 to, const SceneObject* skip,
               const Sight& sight) {
  float first = 1;
  crossed(objects, from, to, skip, sight, [&](const SceneObject*, float at) { first = std::min(first, at); });
  return first;
}

float belowAxis(float share, float vfovDeg) { return std::atan((2 * share - 1) * tanHalf(vfovDeg)); }

Quat keepAt(Vec3 from, Vec3 target, float share, float vfovDeg) {
  Vec3 d = target - from;
  float level = std::hypot(d.x, d.z);
  if (level < 1e-5f && std::fabs(d.y) < 1e-5f) return lookRotation(Vec3(0, 0, 1));
  float yaw = std::atan2(d.x, d.z);
  float down = std::atan2(-d.y, level) - belowAxis(share, vfovDeg);
  return quatFromEuler(Vec3(down, yaw, 0) * kRadToDeg);
}

Vec3 screenRay(Vec2 at, float vfovDeg, float aspect) {
  float t = tanHalf(vfovDeg);
  return {at.x * t * aspect, (1 - 2 * at.y) * t, 1};
}

Extent extentOf(const SceneObject& cart) {
  const Transform& t = cart.transform();
  Vec3 lo(0), hi(0);
  gather(cart, Vec3(1), t.position(), glm::inverse(t.rotation()), lo, hi);
  return {hi.y, hi.z - lo.z, hi.z, -lo.z, std::max(hi.x, -lo.x)};
}

Shot sideOn(const std::vector<Vec3>& cart, const std::vector<Vec3>& places, float pad, Vec3 from,
            float elevationDeg, float vfovDeg, float aspect) {
  if (cart.empty()) return {from, from + Vec3(0, 0, 1)};
  Vec3 lo = cart[0], hi = cart[0], cartMid(0), placesMid(0);
  for (const Vec3& p : cart) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    cartMid += p / static_cast<float>(cart.size());
  }
  for (const Vec3& p : places) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    placesMid += p / static_cast<float>(places.size());
  }
  const Vec3 centre = (lo + hi) * 0.5f;
  float reach = 0;
  for (const auto* list : {&cart, &places})
    for (const Vec3& p : *list) reach = std::max(reach, glm::length(p - centre));
  reach += std::max(0.0f, pad);
  // Across the line from the cart to the others, turned a little away from them.
  Vec3 along = places.empty() ? centre - from : placesMid - cartMid;
  along.y = 0;
  if (glm::length(along) < 1e-3f) along = Vec3(0, 0, 1);
  along = glm::normalize(along);
  Vec3 side(along.z, 0, -along.x);
  if (glm::dot(side, from - centre) < 0) side = -side;
  constexpr float kAwayDeg = 30;
  Vec3 dir = side * std::cos(kAwayDeg * kDegToRad) - along * std::sin(kAwayDeg * kDegToRad);
  // The group lies mostly level: its sphere fills most of the view's width, nearer parts drawn larger, and
  // stays inside the view's height.
  const float tall = tanHalf(vfovDeg), wide = tall * std::max(aspect, 0.1f);
  float distance = std::max(reach * 1.6f / wide, reach * 0.8f / tall);
  float e = std::clamp(elevationDeg, 0.0f, 89.0f) * kDegToRad;
  return {centre + (dir * std::cos(e) + Vec3(0, std::sin(e), 0)) * distance, centre};
}

}  // namespace sc::framing

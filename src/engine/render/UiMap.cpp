// The small map, drawn by the UI pass in its element's rectangle (see RoadMap.hpp).
#include <algorithm>
#include <cmath>

#include "engine/render/MapMark.hpp"
#include "engine/render/RoadMap.hpp"
#include "engine/render/SceneIndex.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/render/UiPass.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Vehicle.hpp"

namespace sc {

namespace {

// Reference pixels.
constexpr float kInset = 5, kCorner = 14, kMark = 7, kCart = 13;
const Color kCheckpoint{1.0f, 0.80f, 0.15f, 1}, kDelivery{0.95f, 0.22f, 0.30f, 1}, kCartColour{1, 1, 1, 1};

}  // namespace

void UiPass::roadMap(const UiElement& e, const RoadMap& map) {
  Vehicle* cart = Vehicle::current.get();
  if (!RoadMap::wanted() || !cart || !cart->object()) return;
  const Transform& ct = cart->object()->transform();
  const Vec3 at = ct.position();
  const Vec2 inner = glm::max(e.half - Vec2(kInset * scale_), Vec2(1, 1));
  const float perUnit = std::min(inner.x, inner.y) / std::max(1.0f, map.span);
  // World x, z to the element's local pixels: north (+z) up, east (+x) right.
  auto local = [&](float x, float z) { return Vec2((x - at.x) * perUnit, (z - at.z) * perUnit); };

  bindImage(textures_.white().id);
  quad(e.toScreen, -e.half, e.half, {0, 0}, {1, 1}, map.ground, kCorner * scale_, false);
  // Roads and the town's edge are axis-aligned: each is clipped to the map exactly.
  auto bars = [&](const std::vector<float>& rects, const Color& colour) {
    for (size_t i = 0; i + 3 < rects.size(); i += 4) {
      Vec2 lo = glm::max(glm::min(local(rects[i], rects[i + 1]), local(rects[i + 2], rects[i + 3])), -inner);
      Vec2 hi = glm::min(glm::max(local(rects[i], rects[i + 1]), local(rects[i + 2], rects[i + 3])), inner);
      if (lo.x < hi.x && lo.y < hi.y) quad(e.toScreen, lo, hi, {0, 0}, {1, 1}, colour, 0, false);
    }
  };
  bars(map.roads, map.road);
  bars(map.edges, map.edge);
  // The delivery point under the checkpoint; a mark out of reach sits on the edge toward it.
  const float r = kMark * scale_;
  for (int kind : {1, 0})
    for (const MapMark* m : MapMark::shown()) {
      if (m->kind != kind || !m->object()) continue;
      Vec3 p = m->object()->transform().position();
      Vec2 l = local(p.x, p.z);
      Vec2 room = inner - Vec2(r, r);
      float over = std::max(std::fabs(l.x) / std::max(room.x, 1.0f), std::fabs(l.y) / std::max(room.y, 1.0f));
      if (over > 1) l /= over;
      quad(e.toScreen, l - Vec2(r, r), l + Vec2(r, r), {0, 0}, {1, 1}, kind == 1 ? kDelivery : kCheckpoint, r,
           false);
    }
  // The cart in the middle, its arrow turned to its heading (clockwise from north).
  Vec3 f = ct.forward();
  float heading = std::atan2(f.x, f.z), c = std::cos(heading), s = std::sin(heading);
  Affine2 turn{c, -s, s, c, 0, 0};
  bindImage(textures_.get("arrow").id);
  const Vec2 half(kCart * scale_, kCart * scale_);
  quad(e.toScreen.then(turn), -half, half, {0, 0}, {1, 1}, kCartColour, 0, false);
}

}  // namespace sc

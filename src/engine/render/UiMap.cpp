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
constexpr float kInset = 5, kCorner = 14, kMark = 7, kLaterMark = 5, kCart = 13, kNorth = 11;
const Color kCheckpoint{1.0f, 0.80f, 0.15f, 1}, kLater{0.85f, 0.62f, 0.12f, 0.7f},
    kDelivery{0.95f, 0.22f, 0.30f, 1}, kCartColour{1, 1, 1, 1}, kNorthColour{1, 1, 1, 1};

}  // namespace

void UiPass::clippedQuad(const Affine2& m, const Vec2 (&at)[4], Color c, Vec2 clip) {
  bindImage(textures_.white().id);
  if (mode_ != Solid) {
    flush();
    mode_ = Solid;
  }
  // The shape the shader cuts by is the clip rect itself: each corner carries its place in it.
  for (int k : {0, 1, 2, 0, 2, 3}) {
    Vec2 p = m.apply(at[k]);
    verts_.insert(verts_.end(),
                  {p.x, p.y, 0.5f, 0.5f, c.r, c.g, c.b, c.a, at[k].x, at[k].y, clip.x, clip.y, 0.0f, 0.0f});
  }
  ++quads_;
}

void UiPass::roadMap(const UiElement& e, const RoadMap& map) {
  Vehicle* cart = Vehicle::current.get();
  if (!RoadMap::wanted() || !cart || !cart->object()) return;
  const Transform& ct = cart->object()->transform();
  const Vec3 at = ct.position();
  const Vec3 f = ct.forward();
  const float heading = std::atan2(f.x, f.z);  // clockwise from north
  const bool northUp = RoadMap::northUp();
  const Vec2 inner = glm::max(e.half - Vec2(kInset * scale_), Vec2(1, 1));
  const float perUnit = std::min(inner.x, inner.y) / std::max(1.0f, map.span);
  const RoadMap::Frame local = RoadMap::frame({at.x, at.z}, heading, northUp, perUnit);

  bindImage(textures_.white().id);
  quad(e.toScreen, -e.half, e.half, {0, 0}, {1, 1}, map.ground, kCorner * scale_, false);
  // Only what can reach the map, however it is turned: the square round its corners' circle.
  // Roads and the town's edge are axis-aligned rectangles of the town.
  const float reach = glm::length(inner) / perUnit;
  auto bars = [&](const std::vector<float>& rects, const Color& colour) {
    for (size_t i = 0; i + 3 < rects.size(); i += 4) {
      Vec2 lo(std::min(rects[i], rects[i + 2]), std::min(rects[i + 1], rects[i + 3]));
      Vec2 hi(std::max(rects[i], rects[i + 2]), std::max(rects[i + 1], rects[i + 3]));
      lo = glm::max(lo, Vec2(at.x, at.z) - reach);
      hi = glm::min(hi, Vec2(at.x, at.z) + reach);
      if (lo.x >= hi.x || lo.y >= hi.y) continue;
      const Vec2 corners[4] = {local(lo), local({hi.x, lo.y}), local(hi), local({lo.x, hi.y})};
      clippedQuad(e.toScreen, corners, colour, inner);
    }
  };
  bars(map.roads, map.road);
  bars(map.edges, map.edge);
  // The delivery point under the checkpoints, the next one over the later ones; a mark out of
  // reach sits on the edge toward it.
  for (int kind : {1, 2, 0})
    for (const MapMark* m : MapMark::shown()) {
      if (m->kind != kind || !m->object()) continue;
      const float r = (kind == 2 ? kLaterMark : kMark) * scale_;
      Vec3 p = m->object()->transform().position();
      Vec2 l = local({p.x, p.z});
      Vec2 room = inner - Vec2(r, r);
      float over = std::max(std::fabs(l.x) / std::max(room.x, 1.0f), std::fabs(l.y) / std::max(room.y, 1.0f));
      if (over > 1) l /= over;
      const Color c = kind == 1 ? kDelivery : kind == 2 ? kLater : kCheckpoint;
      quad(e.toScreen, l - Vec2(r, r), l + Vec2(r, r), {0, 0}, {1, 1}, c, r, false);
    }
  // The cart in the middle: up the map, or turned to its heading when north stays up.
  const float turn = northUp ? heading : 0;
  const float c = std::cos(turn), s = std::sin(turn);
  bindImage(textures_.get("arrow").id);
  const Vec2 half(kCart * scale_, kCart * scale_);
  quad(e.toScreen.then(Affine2{c, -s, s, c, 0, 0}), -half, half, {0, 0}, {1, 1}, kCartColour, 0, false);
  if (northUp) return;
  // North on the edge of the turning map.
  const Vec2 north = local.up.y * Vec2(0, 1) + local.right.y * Vec2(1, 0);
  const Vec2 room = glm::max(inner - Vec2(kNorth * scale_ + 2), Vec2(1, 1));
  const float over = std::max(std::fabs(north.x) / room.x, std::fabs(north.y) / room.y);
  const Vec2 n = north / std::max(over, 1e-3f);
  const Vec2 r(kNorth * scale_);
  bindImage(textures_.white().id);
  quad(e.toScreen, n - r, n + r, {0, 0}, {1, 1}, map.ground, r.x, false);
  text(e.toScreen.then(Affine2{1, 0, 0, 1, n.x, n.y}), r, "N", 15, true, "center", kNorthColour, false);
}

}  // namespace sc

/*
 * Holds the roads in one vector and derives the crossings from it. Roads go in through add(),
 * connect() then pairs the east-west with the north-south ones, and the queries read both lists.
 * Crossings refer to roads by index, while lookups hand out pointers into the vectors, so a later
 * add() or connect() can leave such pointers dangling.
 */
#include "RoadNetwork.hpp"

#include <algorithm>
#include <cmath>

#include "Layout.hpp"

namespace scenegen {

void RoadNetwork::add(const Road& r, const std::string& where) {
  if (r.name.empty()) throw LayoutError(where + ": a road needs a name");
  if (find(r.name)) throw LayoutError(where + ": a second road named '" + r.name + "'");
  if (!(r.to > r.from)) throw LayoutError(where + ": 'to' must lie beyond 'from'");
  if (!(r.width > 0)) throw LayoutError(where + ": the width must be above 0");
  roads_.push_back(r);
}

void RoadNetwork::connect() {
  // Starting afresh lets connect() be called again without doubling the crossings.
  crossings_.clear();
  for (size_t i = 0; i < roads_.size(); ++i) {
    const Road& e = roads_[i];
    if (!e.alongX) continue;
    for (size_t j = 0; j < roads_.size(); ++j) {
      const Road& n = roads_[j];
      if (n.alongX) continue;
      // They meet when each centre line reaches into the other's strip.
      bool eReaches = n.at >= e.from - n.half() + 1e-9 && n.at <= e.to + n.half() - 1e-9;
      // With e at 103 and 10 wide, an n ending at 100 still reaches it (103 <= 105). The 1e-9
      // keeps out roads that merely touch at an edge.
      bool nReaches = e.at >= n.from - e.half() + 1e-9 && e.at <= n.to + e.half() - 1e-9;
      if (!eReaches || !nReaches) continue;
      Crossing c;
      c.ew = static_cast<int>(i);
      c.ns = static_cast<int>(j);
      c.at = {n.at, e.at};
      c.square = {n.at - n.half(), e.at - e.half(), n.at + n.half(), e.at + e.half()};
      crossings_.push_back(c);
    }
  }
}

const Road* RoadNetwork::find(const std::string& name) const {
  for (auto& r : roads_)
    if (r.name == name) return &r;
  return nullptr;
}

const Crossing* RoadNetwork::crossing(const Road& a, const Road& b) const {
  // indexOf() subtracts pointers, so `a` and `b` must be the network's own roads, not copies.
  int ia = indexOf(&a), ib = indexOf(&b);
  for (auto& c : crossings_)
    if ((c.ew == ia && c.ns == ib) || (c.ew == ib && c.ns == ia)) return &c;
  return nullptr;
}

std::vector<const Crossing*> RoadNetwork::crossingsOn(const Road& r) const {
  int ir = indexOf(&r);
  std::vector<const Crossing*> out;
  for (auto& c : crossings_)
    if (c.ew == ir || c.ns == ir) out.push_back(&c);
  std::sort(out.begin(), out.end(), [&](auto* a, auto* b) { return r.along(a->at) < r.along(b->at); });
  return out;
}

bool RoadNetwork::onRoad(P2 p, double margin) const {
  for (auto& r : roads_)
    if (r.rect().grown(-margin).contains(p)) return true;
  return false;
}

std::optional<bool> headingAlongX(double heading) {
  // The double fmod brings negative headings into range: -90 becomes 270. A hair below 0 lands
  // just under 360, hence near(360) below.
  double h = std::fmod(std::fmod(heading, 360) + 360, 360);
  auto near = [&](double v) { return std::fabs(h - v) < 1e-6; };
  if (near(90) || near(270)) return true;
  if (near(0) || near(180) || near(360)) return false;
  return std::nullopt;
}

const Road* RoadNetwork::roadAlong(P2 p, double heading, double margin) const {
  auto axis = headingAlongX(heading);
  if (!axis) return nullptr;
  for (auto& r : roads_) {
    if (r.alongX != *axis) continue;
    // The margin counts across the road only; the ends are not pulled in, unlike in onRoad().
    if (std::fabs(r.across(p) - r.at) <= r.half() - margin && r.along(p) >= r.from && r.along(p) <= r.to)
      return &r;
  }
  return nullptr;
}

bool RoadNetwork::lineOnRoads(P2 a, P2 b, double margin) const {
  double len = distance(a, b);
  // Samples lie at most 0.5 apart: a length of 1.2 gives 3 steps of 0.4. At least one step avoids
  // 0/0 when `a` equals `b`.
  int steps = std::max(1, static_cast<int>(std::ceil(len / 0.5)));
  for (int i = 0; i <= steps; ++i)
    if (!onRoad(a + (b - a) * (static_cast<double>(i) / steps), margin)) return false;
  return true;
}

const Road* RoadNetwork::roadTouching(const Rect& r, double clearance) const {
  for (auto& road : roads_)
    if (road.rect().grown(clearance).overlaps(r)) return &road;
  return nullptr;
}

bool RoadNetwork::clearOfRoads(const Rect& r, double clearance) const {
  return roadTouching(r, clearance) == nullptr;
}

}  // namespace scenegen

#include "TownEdge.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace scenegen {

namespace {

constexpr double kProbe = 0.05;  // units outside a side where the area is tested

// One side of a rectangle: the line `at` (z for south and north, x for west and east) from `lo` to `hi`
// along the other axis, facing `out` (-1 or +1) away from the rectangle.
struct EdgeLine {
  bool alongX;
  double at, lo, hi;
  int out;
};

P2 onSide(const EdgeLine& s, double along, double off) {
  return s.alongX ? P2{along, s.at + s.out * off} : P2{s.at + s.out * off, along};
}

// The stretches of `s` with the area's outside next to them; exact, since the area's edges are the
// rectangles' edges.
std::vector<std::pair<double, double>> outsideStretches(const TownArea& area, const EdgeLine& s) {
  std::vector<double> cuts = {s.lo, s.hi};
  for (const Rect& r : area.rects)
    for (double v : {s.alongX ? r.x0 : r.z0, s.alongX ? r.x1 : r.z1})
      if (v > s.lo && v < s.hi) cuts.push_back(v);
  std::sort(cuts.begin(), cuts.end());
  std::vector<std::pair<double, double>> out;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    double a = cuts[i], b = cuts[i + 1];
    if (b - a < 1e-6 || area.contains(onSide(s, (a + b) / 2, kProbe))) continue;
    if (!out.empty() && std::fabs(out.back().second - a) < 1e-6)
      out.back().second = b;
    else
      out.push_back({a, b});
  }
  return out;
}

}  // namespace

bool TownArea::contains(P2 p) const {
  for (const Rect& r : rects)
    if (r.contains(p)) return true;
  return false;
}

TownArea townArea(const TownPlan& plan) {
  TownArea a;
  // Grown past the ends as well: the outer corners come out square.
  for (const Road& r : plan.roads.roads()) a.rects.push_back(r.rect().grown(plan.sidewalk));
  for (const Block& b : plan.blocks) a.rects.push_back(b.kerbs);
  return a;
}

std::vector<Rect> edgePieces(const TownArea& area, double width, double piece) {
  // Stretches by line, so that two rectangles sharing a side give it once.
  struct Line {
    double at = 0;  // exact, as the rectangles have it
    std::vector<std::pair<double, double>> stretches;
  };
  std::map<std::tuple<bool, long long, int>, Line> lines;
  auto key = [](const EdgeLine& s) { return std::make_tuple(s.alongX, std::llround(s.at * 1000), s.out); };
  for (const Rect& r : area.rects) {
    const EdgeLine sides[4] = {{true, r.z0, r.x0, r.x1, -1},
                               {true, r.z1, r.x0, r.x1, 1},
                               {false, r.x0, r.z0, r.z1, -1},
                               {false, r.x1, r.z0, r.z1, 1}};
    for (const EdgeLine& s : sides) {
      Line& line = lines[key(s)];
      line.at = s.at;
      auto& stretches = line.stretches;
      for (auto st : outsideStretches(area, s)) {
        // Rows along x reach round the outer corners, covering the square the two rows leave there.
        if (s.alongX) {
          for (int end : {-1, 1}) {
            double at = end < 0 ? st.first : st.second;
            P2 corner = onSide(s, at + end * width / 2, width / 2);
            if (!area.contains(corner) && !area.contains(onSide(s, at + end * kProbe, kProbe)))
              (end < 0 ? st.first : st.second) += end * width;
          }
        }
        stretches.push_back(st);
      }
    }
  }
  std::vector<Rect> pieces;
  for (auto& [k, line] : lines) {
    auto [alongX, atMm, out] = k;
    const double at = line.at;
    auto& stretches = line.stretches;
    std::sort(stretches.begin(), stretches.end());
    std::vector<std::pair<double, double>> merged;
    for (auto st : stretches) {
      if (!merged.empty() && st.first <= merged.back().second + 1e-6)
        merged.back().second = std::max(merged.back().second, st.second);
      else
        merged.push_back(st);
    }
    for (auto [a, b] : merged) {
      int n = std::max(1, static_cast<int>(std::ceil((b - a) / piece - 1e-9)));
      for (int i = 0; i < n; ++i) {
        double p0 = a + (b - a) * i / n, p1 = a + (b - a) * (i + 1) / n;
        double q0 = std::min(at, at + out * width), q1 = std::max(at, at + out * width);
        pieces.push_back(alongX ? Rect{p0, q0, p1, q1} : Rect{q0, p0, q1, p1});
      }
    }
  }
  return pieces;
}

json townEdge(TownPlan& plan, const std::vector<P2>& keepOut, TownCounts& counts) {
  Node e = Node(plan.doc, plan.file).at("edge");
  const double height = e.positive("height"), width = e.positive("width"), piece = e.positive("piece");
  // The carts' teams reach 1.8 units up: a lower bank is one their bumpers ride up onto.
  if (height < 1.9) e.at("height").fail("a snowbank lower than 1.9 units lets carts climb over it");
  json root = object("Edge");
  int n = 0;
  for (const Rect& r : edgePieces(townArea(plan), width, piece)) {
    for (P2 k : keepOut)
      if (r.grown(0.5).contains(k))
        e.fail("the town's edge would stand on a reserved spot at (" + std::to_string(k.x) + ", " +
               std::to_string(k.z) + ")");
    plan.edges.push_back(r);
    plan.solids.push_back({r, "the town's edge"});
    const bool alongX = r.width() > r.depth();
    const double len = alongX ? r.width() : r.depth(), deep = alongX ? r.depth() : r.width();
    P2 c = r.centre();
    // A snowbank: a bank with a rounded drift along its top that overlaps the next piece's.
    json o = object("Snowbank" + std::to_string(n++), {c.x, plan.groundY + height / 2, c.z},
                    {0, alongX ? 90.0 : 0.0, 0});
    addComponent(o, meshView("box", {deep, height, len}, "Snow"));
    addComponent(o, collider({0, 0, 0}, {deep, height, len}));
    addChild(o,
             part("Drift", "sphere", {0, height * 0.1, 0}, {deep * 1.15, height * 1.1, len * 1.3}, "Snow"));
    addChild(root, o);
  }
  counts.things["snowbank pieces"] = n;
  return root;
}

}  // namespace scenegen

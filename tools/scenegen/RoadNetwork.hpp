#pragma once
// The town's roads: straight, axis-aligned strips with a width. Roads of
// the two directions cross where their strips meet; the crossings are the
// nodes of the road graph that routes and traffic follow.

#include <optional>
#include <string>
#include <vector>

#include "Geometry.hpp"

namespace scenegen {

struct Road {
  std::string name;
  bool alongX = true;       // east-west (runs along x, lies at z = at); else north-south
  double at = 0;            // the centre line's z (east-west) or x (north-south)
  double from = 0, to = 0;  // extent along the road, from < to
  double width = 10;

  double half() const { return width / 2; }
  /// Coordinate of `p` along the road / across it.
  double along(P2 p) const { return alongX ? p.x : p.z; }
  double across(P2 p) const { return alongX ? p.z : p.x; }
  /// The point at `a` along the road, `offset` from the centre line (+: +z for east-west, +x for
  /// north-south).
  P2 point(double a, double offset = 0) const { return alongX ? P2{a, at + offset} : P2{at + offset, a}; }
  /// Heading when driving toward growing (+1) or shrinking (-1) coordinates.
  double heading(int dir) const { return alongX ? (dir > 0 ? 90 : -90) : (dir > 0 ? 0 : 180); }
  Rect rect() const {
    return alongX ? Rect{from, at - half(), to, at + half()} : Rect{at - half(), from, at + half(), to};
  }
};

/// Where an east-west and a north-south road meet.
struct Crossing {
  int ew = -1, ns = -1;  // road indices
  P2 at;
  Rect square;  // the area both roads cover
};

class RoadNetwork {
 public:
  /// Adds a road; names must be unique and extents positive (errors name `where`).
  void add(const Road& r, const std::string& where);
  /// Finds the crossings; call once every road is added.
  void connect();

  const std::vector<Road>& roads() const { return roads_; }
  const std::vector<Crossing>& crossings() const { return crossings_; }
  /// The road named `name`, or null.
  const Road* find(const std::string& name) const;
  int indexOf(const Road* r) const { return static_cast<int>(r - roads_.data()); }
  /// The crossing of roads `a` and `b`, or none.
  const Crossing* crossing(const Road& a, const Road& b) const;
  /// Crossings on road `r`, by their coordinate along it.
  std::vector<const Crossing*> crossingsOn(const Road& r) const;

  /// Whether `p` lies on some road at least `margin` inside its edges.
  bool onRoad(P2 p, double margin = 0) const;
  /// The road that `p` stands on, facing along it with `heading` (one of 0, 90, 180, -90),
  /// at least `margin` inside its edges; null when none.
  const Road* roadAlong(P2 p, double heading, double margin) const;
  /// Whether the straight line from `a` to `b` stays on roads, `margin` inside their edges.
  bool lineOnRoads(P2 a, P2 b, double margin) const;
  /// Whether `r` keeps `clearance` away from every road.
  bool clearOfRoads(const Rect& r, double clearance) const;
  /// The first road that `r` comes within `clearance` of, or null.
  const Road* roadTouching(const Rect& r, double clearance) const;

 private:
  std::vector<Road> roads_;
  std::vector<Crossing> crossings_;
};

/// The heading's axis: true for east-west (90 or -90), false for north-south (0 or 180);
/// none for other headings.
std::optional<bool> headingAlongX(double heading);

}  // namespace scenegen

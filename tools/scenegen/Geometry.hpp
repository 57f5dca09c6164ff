#pragma once
// Plane geometry of the town map: points on the ground (x, z), rectangles
// aligned with the axes, and headings (degrees about y, 0 faces +z, 90 +x).

#include <algorithm>
#include <cmath>

namespace scenegen {

constexpr double kPi = 3.14159265358979323846;

struct P2 {
  double x = 0, z = 0;
  P2 operator+(P2 o) const { return {x + o.x, z + o.z}; }
  P2 operator-(P2 o) const { return {x - o.x, z - o.z}; }
  P2 operator*(double k) const { return {x * k, z * k}; }
  bool operator==(const P2&) const = default;
};

struct V3 {
  double x = 0, y = 0, z = 0;
};

inline double length(P2 p) { return std::hypot(p.x, p.z); }
inline double distance(P2 a, P2 b) { return length(a - b); }

/// Unit vector of heading `deg`.
inline P2 headingVector(double deg) { return {std::sin(deg * kPi / 180), std::cos(deg * kPi / 180)}; }
/// Heading of direction `d`, degrees in (-180, 180].
inline double headingOf(P2 d) { return std::atan2(d.x, d.z) * 180 / kPi; }
/// The right-hand side of heading `deg` (its heading + 90).
inline P2 rightOf(double deg) { return headingVector(deg + 90); }

/// An axis-aligned rectangle on the ground.
struct Rect {
  double x0 = 0, z0 = 0, x1 = 0, z1 = 0;

  static Rect around(P2 c, double sx, double sz) {
    return {c.x - sx / 2, c.z - sz / 2, c.x + sx / 2, c.z + sz / 2};
  }
  double width() const { return x1 - x0; }
  double depth() const { return z1 - z0; }
  P2 centre() const { return {(x0 + x1) / 2, (z0 + z1) / 2}; }
  bool contains(P2 p) const { return p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1; }
  /// Overlap with a positive area (touching edges do not count).
  bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
  Rect grown(double d) const { return {x0 - d, z0 - d, x1 + d, z1 + d}; }
  bool empty() const { return x1 <= x0 || z1 <= z0; }
};

/// The ground footprint of a box of size sx by sz turned by `heading` about its centre `c`.
inline Rect footprint(P2 c, double sx, double sz, double heading) {
  double a = heading * kPi / 180, cs = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
  return Rect::around(c, sx * cs + sz * sn, sx * sn + sz * cs);
}

}  // namespace scenegen

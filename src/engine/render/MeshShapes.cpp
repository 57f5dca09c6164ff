/*
 * Builds the vertices and triangles of the unit shapes and maps shape names to kinds. The builders
 * append through add and tri to a MeshData of their own: flat faces go through quad, while round
 * and sphere walk around the y axis. makeShape picks the builder and then flips v once for all of
 * them, so the builders work with v = 0 at the bottom.
 */
#include "engine/render/MeshShapes.hpp"

#include <algorithm>
#include <cmath>

namespace sc {

namespace {

constexpr float kPi = 3.14159265358979f;

void add(MeshData& m, float x, float y, float z, float nx, float ny, float nz, float u, float v) {
  m.vertices.push_back({{x, y, z}, {nx, ny, nz}, {u, v}});
}

// Indices are 16 bits wide, so a mesh can address at most 65536 vertices.
void tri(MeshData& m, int a, int b, int c) {
  m.indices.push_back(static_cast<uint16_t>(a));
  m.indices.push_back(static_cast<uint16_t>(b));
  m.indices.push_back(static_cast<uint16_t>(c));
}

// A quad from corner `o` along edges `du` and `dv`; the face normal is du x dv.
void quad(MeshData& m, const float o[3], const float du[3], const float dv[3], const float n[3]) {
  int base = static_cast<int>(m.vertices.size());
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i)
      add(m, o[0] + du[0] * i + dv[0] * j, o[1] + du[1] * i + dv[1] * j, o[2] + du[2] * i + dv[2] * j, n[0],
          n[1], n[2], static_cast<float>(i), static_cast<float>(j));
  // The corners are base (o), +1 (o + du), +2 (o + dv) and +3 (both); the two triangles share the
  // diagonal from base to +3.
  tri(m, base, base + 1, base + 3);
  tri(m, base, base + 3, base + 2);
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  // +x, -x, +y, -y, +z, -z faces.
  const float faces[6][4][3] = {
      {{h, -h, h}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {{-h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {{-h, h, -h}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{-h, -h, h}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
      {{-h, -h, h}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{h, -h, -h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
  };
  // Each row is a corner, two edge directions and the normal. Faces share no vertices, because a
  // box corner needs a different normal on each of its three faces: 24 vertices in all.
  for (auto& f : faces) {
    float du[3] = {f[1][0] * 2 * h, f[1][1] * 2 * h, f[1][2] * 2 * h};
    float dv[3] = {f[2][0] * 2 * h, f[2][1] * 2 * h, f[2][2] * 2 * h};
    quad(m, f[0], du, dv, f[3]);
  }
  return m;
}

MeshData plane() {
  MeshData m;
  const float o[3] = {-0.5f, 0, 0.5f}, du[3] = {1, 0, 0}, dv[3] = {0, 0, -1}, n[3] = {0, 1, 0};
  quad(m, o, du, dv, n);
  return m;
}

// Cylinder (topRadius 0.5) or cone (topRadius 0) along y, from -0.5 to 0.5.
MeshData round(float topRadius, int kRoundSegments) {
  MeshData m;
  const float r0 = 0.5f, r1 = topRadius;
  const float slope = (r0 - r1);  // radial change over height 1
  // Runs one step past the last segment, so the seam's vertices exist twice, with u = 0 and u = 1;
  // sharing them would squeeze the whole texture backwards into the last segment.
  for (int i = 0; i <= kRoundSegments; ++i) {
    float t = static_cast<float>(i) / kRoundSegments;
    float a = t * 2 * kPi;
    float c = std::cos(a), s = std::sin(a);
    // Tilts the normal up by the side's slope. A cylinder has slope 0 and level normals; a cone
    // has 0.5, so len is about 1.118 and ny about 0.447.
    float len = std::sqrt(1 + slope * slope);
    float nx = c / len, ny = slope / len, nz = s / len;
    add(m, c * r0, -0.5f, s * r0, nx, ny, nz, t, 0);
    add(m, c * r1, 0.5f, s * r1, nx, ny, nz, t, 1);
  }
  for (int i = 0; i < kRoundSegments; ++i) {
    int a = i * 2, b = a + 1, c = a + 2, d = a + 3;
    // Outward faces wind counter-clockwise seen from outside.
    tri(m, a, b, d);
    // On a cone b and d both lie at the apex, so the triangle above has no area and this one alone
    // forms the side.
    tri(m, a, d, c);
  }
  auto cap = [&](float y, float r, float ny) {
    int centre = static_cast<int>(m.vertices.size());
    add(m, 0, y, 0, 0, ny, 0, 0.5f, 0.5f);
    for (int i = 0; i <= kRoundSegments; ++i) {
      float a = static_cast<float>(i) / kRoundSegments * 2 * kPi;
      add(m, std::cos(a) * r, y, std::sin(a) * r, 0, ny, 0, 0.5f + std::cos(a) * 0.5f,
          0.5f + std::sin(a) * 0.5f);
    }
    for (int i = 0; i < kRoundSegments; ++i) {
      // The rim runs from +x toward +z, which is clockwise seen from above, so the top cap swaps
      // its last two corners to face outward.
      if (ny > 0)
        tri(m, centre, centre + 2 + i, centre + 1 + i);
      else
        tri(m, centre, centre + 1 + i, centre + 2 + i);
    }
  };
  cap(-0.5f, r0, -1);
  if (r1 > 0) cap(0.5f, r1, 1);
  return m;
}

MeshData sphere(int segs) {
  MeshData m;
  // The detail levels 20, 10 and 6 give 12, 6 and 3 rings.
  const int rings = std::max(3, segs * 3 / 5);
  for (int j = 0; j <= rings; ++j) {
    float v = static_cast<float>(j) / rings;
    float phi = v * kPi;
    for (int i = 0; i <= segs; ++i) {
      float u = static_cast<float>(i) / segs;
      float th = u * 2 * kPi;
      float x = std::sin(phi) * std::cos(th), y = -std::cos(phi), z = std::sin(phi) * std::sin(th);
      if (j == 0 || j == rings) x = z = 0;  // the poles exactly, so their slivers have no area
      add(m, x * 0.5f, y * 0.5f, z * 0.5f, x, y, z, u, v);
    }
  }
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segs; ++i) {
      int a = j * (segs + 1) + i, b = a + 1, c = a + segs + 1, d = c + 1;
      // At the top ring c and d meet in the pole, and at the bottom one a and b do, so the
      // triangle without area is left out there.
      if (j != rings - 1) tri(m, a, c, d);
      if (j != 0) tri(m, a, d, b);
    }
  return m;
}

}  // namespace

ShapeKind shapeFromName(std::string_view name, bool* known) {
  if (known) *known = true;
  if (name == "box" || name == "cube") return ShapeKind::Box;
  if (name == "plane" || name == "quad") return ShapeKind::Plane;
  if (name == "cylinder") return ShapeKind::Cylinder;
  if (name == "cone") return ShapeKind::Cone;
  if (name == "sphere") return ShapeKind::Sphere;
  if (known) *known = false;
  return ShapeKind::Box;
}

MeshData makeShape(ShapeKind kind, int segments) {
  MeshData m;
  segments = std::max(3, segments);
  switch (kind) {
    case ShapeKind::Box:
      m = box();
      break;
    case ShapeKind::Plane:
      m = plane();
      break;
    case ShapeKind::Cylinder:
      m = round(0.5f, segments);
      break;
    case ShapeKind::Cone:
      m = round(0, segments);
      break;
    case ShapeKind::Sphere:
      m = sphere(segments);
      break;
    case ShapeKind::Count:
      m = box();
      break;
  }
  // Pictures are stored top row first: v grows downward on a surface.
  for (auto& v : m.vertices) v.uv[1] = 1 - v.uv[1];
  return m;
}

}  // namespace sc

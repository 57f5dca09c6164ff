#include "engine/render/OcclusionGrid.hpp"

#include <algorithm>
#include <cmath>

namespace sc {

namespace {

// A hidden mesh's nearest point must lie this much farther than its cover, in the view's depth
// (-1 near .. 1 far): 32 steps of a 24-bit depth buffer, so that the GL's rounding cannot
// put it in front.
constexpr float kDepthMargin = 32.0f / (1 << 23);
constexpr float kUncovered = 2;  // beyond the far plane

glm::vec3 corner(const glm::mat4& m, int i) {
  glm::vec4 p = m * glm::vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1);
  return glm::vec3(p);
}

float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

void OcclusionGrid::reset(const glm::mat4& viewProj, int width, int height) {
  viewProj_ = viewProj;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  cols_ = (width_ + kCellPixels - 1) / kCellPixels;
  rows_ = (height_ + kCellPixels - 1) / kCellPixels;
  cover_.assign(static_cast<size_t>(cols_ * rows_), kUncovered);
}

bool OcclusionGrid::covered(int x, int y) const {
  return cover_[static_cast<size_t>(y * cols_ + x)] < kUncovered;
}

int OcclusionGrid::coveredCells() const {
  return static_cast<int>(
      std::count_if(cover_.begin(), cover_.end(), [](float v) { return v < kUncovered; }));
}

OcclusionGrid::Corner OcclusionGrid::project(glm::vec3 p) const {
  glm::vec4 c = viewProj_ * glm::vec4(p, 1);
  Corner out{{0, 0}, 0, false};
  // In front of the near plane: what lies before it is clipped away, drawn nowhere.
  if (!(c.w > 0 && c.z >= -c.w)) return out;
  out.inFront = true;
  const float invW = 1.0f / c.w;
  out.depth = c.z * invW;
  out.cell = (glm::vec2(c.x, c.y) * invW * 0.5f + 0.5f) * glm::vec2(width_, height_) * kCellsPerPixel;
  return out;
}

void OcclusionGrid::addBox(const glm::mat4& model, glm::vec3 camPos) {
  const glm::vec3 centre(model[3]);
  glm::vec3 p[8];
  Corner c[8];
  for (int i = 0; i < 8; ++i) {
    p[i] = corner(model, i);
    c[i] = project(p[i]);
  }
  // The six faces, as corner indices around each.
  static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                   {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    const glm::vec3 mid = (p[f[0]] + p[f[1]] + p[f[2]] + p[f[3]]) * 0.25f;
    glm::vec3 n = glm::cross(p[f[1]] - p[f[0]], p[f[3]] - p[f[0]]);
    if (glm::dot(n, mid - centre) < 0) n = -n;
    // Only the faces turned toward the camera are drawn (and cover what lies behind them).
    if (!(glm::dot(n, camPos - mid) > 0)) continue;
    const Corner q[4] = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
    addFace(q);
  }
}

void OcclusionGrid::addFace(const Corner (&q)[4]) {
  for (const Corner& k : q)
    if (!k.inFront) return;
  // Counter-clockwise on the screen.
  float area = 0;
  for (int i = 0; i < 4; ++i) area += cross2(q[i].cell, q[(i + 1) % 4].cell);
  if (std::fabs(area) < 1e-6f) return;
  const float turn = area > 0 ? 1.0f : -1.0f;
  // The depth is linear across a flat face on the screen: its plane through three corners.
  const glm::vec2 a = q[0].cell, b = q[1].cell, d = q[3].cell;
  const float det = cross2(b - a, d - a);
  if (std::fabs(det) < 1e-9f) return;
  const float du = q[1].depth - q[0].depth, dv = q[3].depth - q[0].depth;
  // depth(x) = q0 + s du + t dv, where x - a = s (b - a) + t (d - a).
  auto depthAt = [&](glm::vec2 x) {
    glm::vec2 r = x - a;
    float s = cross2(r, d - a) / det, t = cross2(b - a, r) / det;
    return q[0].depth + s * du + t * dv;
  };
  const float margin = 0.5f * kCellsPerPixel;
  float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
  for (const Corner& k : q) {
    lx = std::min(lx, k.cell.x);
    ly = std::min(ly, k.cell.y);
    hx = std::max(hx, k.cell.x);
    hy = std::max(hy, k.cell.y);
  }
  const int x0 = std::max(0, static_cast<int>(std::ceil(lx)));
  const int x1 = std::min(cols_, static_cast<int>(std::floor(hx)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(ly)));
  const int y1 = std::min(rows_, static_cast<int>(std::floor(hy)));
  // A cell is covered when all four of its corners lie inside every edge by the margin.
  glm::vec2 edgeFrom[4], edgeDir[4];
  float edgeLen[4];
  for (int i = 0; i < 4; ++i) {
    edgeFrom[i] = q[i].cell;
    edgeDir[i] = (q[(i + 1) % 4].cell - q[i].cell) * turn;
    edgeLen[i] = std::max(1e-9f, glm::length(edgeDir[i]));
  }
  auto inside = [&](glm::vec2 x) {
    for (int i = 0; i < 4; ++i)
      if (cross2(edgeDir[i], x - edgeFrom[i]) * turn < margin * edgeLen[i]) return false;
    return true;
  };
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const glm::vec2 cs[4] = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
      bool all = true;
      float farthest = -1e30f;
      for (const glm::vec2& k : cs) {
        if (!inside(k)) {
          all = false;
          break;
        }
        farthest = std::max(farthest, depthAt(k));
      }
      if (!all || !(farthest <= 1)) continue;
      float& cell = cover_[static_cast<size_t>(y * cols_ + x)];
      cell = std::min(cell, farthest);
    }
}

bool OcclusionGrid::hidden(const Corner* c, int n) const {
  float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f, nearest = 1e30f;
  for (int i = 0; i < n; ++i) {
    if (!c[i].inFront) return false;
    lx = std::min(lx, c[i].cell.x);
    ly = std::min(ly, c[i].cell.y);
    hx = std::max(hx, c[i].cell.x);
    hy = std::max(hy, c[i].cell.y);
    nearest = std::min(nearest, c[i].depth);
  }
  // Every cell the bounds touch, a pixel's margin included.
  const float m = kCellsPerPixel;
  const int x0 = std::max(0, static_cast<int>(std::floor(lx - m)));
  const int x1 = std::min(cols_ - 1, static_cast<int>(std::floor(hx + m)));
  const int y0 = std::max(0, static_cast<int>(std::floor(ly - m)));
  const int y1 = std::min(rows_ - 1, static_cast<int>(std::floor(hy + m)));
  if (x0 > x1 || y0 > y1) return false;
  const float needed = nearest - kDepthMargin;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (!(cover_[static_cast<size_t>(y * cols_ + x)] < needed)) return false;
  return true;
}

bool OcclusionGrid::hides(const glm::mat4& model) const {
  Corner c[8];
  for (int i = 0; i < 8; ++i) c[i] = project(corner(model, i));
  return hidden(c, 8);
}

bool OcclusionGrid::hidesBox(glm::vec3 lo, glm::vec3 hi) const {
  Corner c[8];
  for (int i = 0; i < 8; ++i)
    c[i] = project({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  return hidden(c, 8);
}

}  // namespace sc

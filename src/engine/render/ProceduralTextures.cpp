/*
 * Computes pictures in memory as 8-bit RGBA with straight alpha, from noise and antialiased
 * shapes. Most Painter shapes hand a bounding box and a signed distance function to
 * Painter::shape, which turns distance into edge coverage and passes it to blend. Calls take
 * effect in order: fill and verticalGradient replace what is there, later shapes cover earlier
 * ones, and punch cuts into what has been drawn so far. makeTexture finds the maker for a name,
 * and halfSize shrinks a finished picture.
 */
#include "engine/render/ProceduralTextures.hpp"

#include <algorithm>
#include <cmath>

namespace sc {

// ---- maths ----------------------------------------------------------------------

float hash01(uint32_t a, uint32_t b, uint32_t c) {
  // The offsets on b and c keep zero arguments from cancelling the whole hash. Unsigned overflow
  // wraps, so equal inputs give the same value everywhere.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // 24 bits fit a float exactly, so the result stays below 1 and does not round up to it.
  return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

float tileNoise(float x, float y, int period, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  float tx = x - fx, ty = y - fy;
  // Lattice points repeat every `period` cells, which makes the noise tile. The second modulo
  // handles negatives: with period 4, -1 becomes 3. The period must be positive.
  auto wrap = [period](int v) { return static_cast<uint32_t>(((v % period) + period) % period); };
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float a = hash01(wrap(ix), wrap(iy), seed), b = hash01(wrap(ix + 1), wrap(iy), seed);
  float c = hash01(wrap(ix), wrap(iy + 1), seed), d = hash01(wrap(ix + 1), wrap(iy + 1), seed);
  // Smoothstep has zero slope at both ends, which hides the lattice lines: 0.25 becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float tileFbm(float x, float y, int period, int octaves, uint32_t seed) {
  // Dividing by the summed weights keeps the result in the range of a single octave: three octaves
  // weigh 0.5 + 0.25 + 0.125 = 0.875. At least one octave is needed, or this divides 0 by 0.
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * tileNoise(x, y, period, seed + static_cast<uint32_t>(o) * 101u);
    norm += amp;
    amp *= 0.5f;
    x *= 2;
    y *= 2;
    // The period doubles along with the coordinates, so each finer octave still repeats over the
    // same distance as the first.
    period *= 2;
  }
  return sum / norm;
}

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---- painter ----------------------------------------------------------------------

namespace {
// Writes `c` as 8-bit RGBA at `p`, each channel clamped to 0..1.
void storePixel(uint8_t* p, Color c) {
  // Clamping comes first because converting an out-of-range float to an integer is undefined;
  // adding 0.5 rounds to nearest, so 0.5 is stored as 128.
  p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
  p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
  p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
  p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f);
}
}  // namespace

void Painter::fill(Color c) {
  for (int y = 0; y < img_.height; ++y)
    for (int x = 0; x < img_.width; ++x) {
      storePixel(img_.at(x, y), c);
    }
}

void Painter::blend(int x, int y, Color c, float cov) {
  if (x < 0 || y < 0 || x >= img_.width || y >= img_.height) return;
  float a = std::clamp(c.a * cov, 0.0f, 1.0f);
  if (a <= 0) return;
  uint8_t* p = img_.at(x, y);
  float da = p[3] / 255.0f;
  // Source-over with straight alpha: the colours are weighted by their alphas, then divided by the
  // combined alpha. On a fully transparent pixel this leaves the source colour unchanged, so edges
  // get no dark fringe.
  float oa = a + da * (1 - a);
  auto ch = [&](int i, float src) {
    float d = p[i] / 255.0f;
    float v = oa > 0 ? (std::clamp(src, 0.0f, 1.0f) * a + d * da * (1 - a)) / oa : 0;
    p[i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
  };
  ch(0, c.r);
  ch(1, c.g);
  ch(2, c.b);
  p[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
}

// `dist` gives the distance in pixels to the shape's edge, negative inside. The box must enclose
// the shape, as nothing is drawn more than about a pixel beyond it.
template <class Dist>
void Painter::shape(float x0, float y0, float x1, float y1, Color c, Dist dist) {
  int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1))),
      iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
  int ix1 = std::min(img_.width - 1, static_cast<int>(std::ceil(x1 + 1)));
  int iy1 = std::min(img_.height - 1, static_cast<int>(std::ceil(y1 + 1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      float d = dist(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // Coverage falls from 1 to 0 across one pixel centred on the edge: a distance of -0.5 gives
      // 1, 0 gives 0.5 and 0.5 gives 0.
      float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cov > 0) blend(x, y, c, cov);
    }
}

void Painter::circle(float cx, float cy, float r, Color c) {
  shape(cx - r, cy - r, cx + r, cy + r, c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
}

void Painter::ring(float cx, float cy, float r, float width, Color c) {
  float o = r + width * 0.5f;
  shape(cx - o, cy - o, cx + o, cy + o, c,
        [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; });
}

// Angles are in radians with a0 <= a1; with a1 below a0 only the two round end caps appear.
void Painter::arc(float cx, float cy, float r, float width, float a0, float a1, Color c) {
  float o = r + width;
  float ex0 = cx + std::cos(a0) * r, ey0 = cy + std::sin(a0) * r, ex1 = cx + std::cos(a1) * r,
        ey1 = cy + std::sin(a1) * r;
  shape(cx - o, cy - o, cx + o, cy + o, c, [=](float x, float y) {
    // atan2 returns -pi to pi, so a sweep past pi needs shifting: for an arc from 3 to 4, the
    // angle -3 becomes about 3.28 and counts as inside.
    float a = std::atan2(y - cy, x - cx);
    // Bring the angle into [a0, a0 + 2pi).
    while (a < a0) a += 6.2831853f;
    while (a >= a0 + 6.2831853f) a -= 6.2831853f;
    if (a <= a1) return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5f;
    return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - width * 0.5f;
  });
}

void Painter::punch(float cx, float cy, float r) {
  for (int y = std::max(0, static_cast<int>(cy - r - 1));
       y < std::min(img_.height, static_cast<int>(cy + r + 2)); ++y)
    for (int x = std::max(0, static_cast<int>(cx - r - 1));
         x < std::min(img_.width, static_cast<int>(cx + r + 2)); ++x) {
      float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) - r;
      // The reverse of the coverage in shape: 0 inside the circle, 1 outside. Only alpha is
      // scaled; the colour stays.
      float keep = std::clamp(0.5f + d, 0.0f, 1.0f);
      uint8_t* p = img_.at(x, y);
      p[3] = static_cast<uint8_t>(static_cast<float>(p[3]) * keep + 0.5f);
    }
}

void Painter::roundRect(float x0, float y0, float x1, float y1, float radius, Color c) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
  // A radius above half the shorter side would turn the corners inside out; at exactly half, the
  // ends become semicircles.
  radius = std::min({radius, hx, hy});
  shape(x0, y0, x1, y1, c, [=](float x, float y) {
    float qx = std::fabs(x - cx) - hx + radius, qy = std::fabs(y - cy) - hy + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // The first term measures past the corner centres, the second applies inside them. With half
    // sizes 10 and 6 and radius 2, the centre gives 0 - 4 - 2 = -6, the distance to the nearest
    // edge.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  });
}

void Painter::line(float ax, float ay, float bx, float by, float width, Color c) {
  float r = width * 0.5f;
  shape(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r, c,
        [=](float x, float y) {
          float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
          float len2 = dx * dx + dy * dy;
          // Clamping to the segment rounds the line's ends; when both ends coincide, t is 0 and a
          // dot of diameter `width` remains.
          float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0;
          return std::hypot(px - dx * t, py - dy * t) - r;
        });
}

void Painter::polygon(const std::vector<float>& pts, Color c) {
  // Points are x, y pairs, and the last one joins back to the first.
  size_t n = pts.size() / 2;
  if (n < 3) return;
  float x0 = pts[0], y0 = pts[1], x1 = pts[0], y1 = pts[1];
  for (size_t i = 0; i < n; ++i) {
    x0 = std::min(x0, pts[i * 2]);
    x1 = std::max(x1, pts[i * 2]);
    y0 = std::min(y0, pts[i * 2 + 1]);
    y1 = std::max(y1, pts[i * 2 + 1]);
  }
  // Signed distance to a simple polygon (negative inside).
  shape(x0, y0, x1, y1, c, [&pts, n](float x, float y) {
    float d = 1e30f, s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      float vix = pts[i * 2], viy = pts[i * 2 + 1], vjx = pts[j * 2], vjy = pts[j * 2 + 1];
      float ex = vjx - vix, ey = vjy - viy, wx = x - vix, wy = y - viy;
      float len2 = ex * ex + ey * ey;
      float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0;
      float bx = wx - ex * t, by = wy - ey * t;
      // Distances stay squared while comparing, so one square root at the end is enough.
      d = std::min(d, bx * bx + by * by);
      bool c1 = y >= viy, c2 = y<vjy, c3 = ex * wy> ey * wx;
      // Each edge crossed at the pixel's height on one side of it flips the sign, so an odd number
      // of crossings means inside. Edges include their lower end but not their upper one, so a
      // shared vertex is not counted twice.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  });
}

void Painter::verticalGradient(Color top, Color bottom) {
  for (int y = 0; y < img_.height; ++y) {
    // The last row reaches exactly `bottom`; a picture one row high takes `top` and avoids
    // dividing by zero.
    float t = img_.height > 1 ? static_cast<float>(y) / static_cast<float>(img_.height - 1) : 0;
    Color c = mix(top, bottom, t);
    for (int x = 0; x < img_.width; ++x) {
      storePixel(img_.at(x, y), c);
    }
  }
}

// ---- entry point ----------------------------------------------------------------

RgbaImage makeTexture(std::string_view name, int size, bool* known) {
  RgbaImage img;
  // The makers are tried in this order and the first to succeed ends the search.
  bool ok = makeSurface(name, size, img) || makeIcon(name, size, img) || makeKidPicture(name, size, img);
  if (known) *known = ok;
  if (!ok) {
    int s = size > 0 ? size : 16;
    img.width = img.height = s;
    // The pixels must exist before fill writes to them. An unknown name thus still gives a usable
    // picture, plain light grey.
    img.rgba.assign(static_cast<size_t>(s) * s * 4, 0);
    Painter(img).fill({0.92f, 0.92f, 0.92f, 1});
  }
  return img;
}

RgbaImage halfSize(const RgbaImage& img) {
  RgbaImage out;
  out.wrap = img.wrap;
  out.width = std::max(1, img.width / 2);
  out.height = std::max(1, img.height / 2);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    // Clamping lets a side of length 1 average with itself. An odd side loses its last row or
    // column: 5 becomes 2, read from 0 to 3.
    int y0 = std::min(2 * y, img.height - 1), y1 = std::min(2 * y + 1, img.height - 1);
    for (int x = 0; x < out.width; ++x) {
      int x0 = std::min(2 * x, img.width - 1), x1 = std::min(2 * x + 1, img.width - 1);
      const uint8_t *a = img.at(x0, y0), *b = img.at(x1, y0), *c = img.at(x0, y1), *d = img.at(x1, y1);
      uint8_t* o = out.at(x, y);
      // Adding 2 rounds the average to nearest: 0, 0, 255 and 255 give 512 / 4 = 128.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  return out;
}

std::vector<std::string> textureGenerators() {
  std::vector<std::string> all = surfaceNames();
  for (auto& n : iconNames()) all.push_back(n);
  for (int i = 0; i < 8; ++i) all.push_back("kid" + std::to_string(i));
  return all;
}

}  // namespace sc

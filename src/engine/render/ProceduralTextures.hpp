#pragma once
// Pictures made in code from a generator name: surfaces (snow, road, house
// walls, the scrolling sign and background), the children's pictures, UI
// icons and the app icon. No binary art files are read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"

namespace sc {

/// An RGBA picture, rows top to bottom.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool wrap = true;     // repeats across a surface (false: clamp at the edges, for icons)
  bool mipmaps = true;  // has smaller levels (false: drawn at about its size or larger only)
  uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// Makes the picture of generator `name`. `size` overrides the default edge
/// length (0: the generator's own). `known` reports whether the name was
/// recognised; an unknown name gives a plain light picture.
RgbaImage makeTexture(std::string_view name, int size = 0, bool* known = nullptr);
/// Every generator name, for documentation and tests.
std::vector<std::string> textureGenerators();
/// The next smaller mip level of `img`: each pixel the mean of (up to) 2x2 pixels, each edge
/// halved (rounded down, at least 1). Made on the CPU: a software GL would compile and run
/// a blit programme for every level.
RgbaImage halfSize(const RgbaImage& img);

// ---- drawing helpers shared by the generator files ------------------------------

/// Straight-alpha drawing with anti-aliased shapes measured in pixels.
class Painter {
 public:
  explicit Painter(RgbaImage& img) : img_(img) {}
  /// Fills the whole picture.
  void fill(Color c);
  /// Blends `c` at pixel (x, y) with coverage `cov` (0..1).
  void blend(int x, int y, Color c, float cov);
  void circle(float cx, float cy, float r, Color c);
  void ring(float cx, float cy, float r, float width, Color c);
  /// Part of a ring from angle a0 to a1 (radians, y down), with round ends.
  void arc(float cx, float cy, float r, float width, float a0, float a1, Color c);
  /// Makes a disc transparent (holes in icons).
  void punch(float cx, float cy, float r);
  void roundRect(float x0, float y0, float x1, float y1, float radius, Color c);
  /// A thick line with round ends.
  void line(float ax, float ay, float bx, float by, float width, Color c);
  /// A filled simple polygon (points x0, y0, x1, y1, ...).
  void polygon(const std::vector<float>& pts, Color c);
  /// Vertical gradient between rows y0 and y1.
  void verticalGradient(Color top, Color bottom);
  RgbaImage& image() { return img_; }

 private:
  template <class Dist>
  void shape(float x0, float y0, float x1, float y1, Color c, Dist dist);
  RgbaImage& img_;
};

/// Tileable value noise in [0, 1] with lattice period `period` cells.
float tileNoise(float x, float y, int period, uint32_t seed);
/// Fractal sum of tileNoise over `octaves`.
float tileFbm(float x, float y, int period, int octaves, uint32_t seed);
/// Hash of integers to [0, 1).
float hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);
Color mix(Color a, Color b, float t);

// Generator families, one per file.
bool makeSurface(std::string_view name, int size, RgbaImage& out);
bool makeIcon(std::string_view name, int size, RgbaImage& out);
bool makeKidPicture(std::string_view name, int size, RgbaImage& out);
std::vector<std::string> surfaceNames();
std::vector<std::string> iconNames();

}  // namespace sc

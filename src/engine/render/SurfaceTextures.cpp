// Surface pictures: snow, road, walls, roofs, wood, windows, the scrolling
// sign and the menu's scrolling background. All tile across their edges.
#include <algorithm>
#include <cmath>

#include "engine/render/Font.hpp"
#include "engine/render/ProceduralTextures.hpp"

namespace sc {

namespace {

constexpr float kPi = 3.14159265358979f;

// Starts as opaque white and wrapping. It runs before a surface's maker, which may then change
// these settings, as glow() does.
void allocate(RgbaImage& img, int w, int h) {
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  img.wrap = true;
}

// Overwrites the pixel, alpha included. The clamp lets makers compute colours beyond 1, and adding
// 0.5 rounds: 0.5 becomes 128.
void put(RgbaImage& img, int x, int y, Color c) {
  uint8_t* p = img.at(x, y);
  p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
  p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
  p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
  p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f);
}

// Alpha stays as it is, so shading does not make a surface see-through.
Color scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Fills every pixel from a function of (u, v) in [0, 1).
template <class F>
void eachPixel(RgbaImage& img, F f) {
  // Samples at pixel centres: 128 pixels give u from 0.004 to 0.996, never 0 or 1, so floor(v *
  // rows) stays below `rows`.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      put(img, x, y,
          f((static_cast<float>(x) + 0.5f) / static_cast<float>(img.width),
            (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height), x, y));
}

void snow(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int x, int y) {
    // The factor on u equals the third argument, here 8, in every tileFbm and tileNoise call of
    // these surfaces; change the two together to keep the edges joining.
    float n = tileFbm(u * 8, v * 8, 8, 4, 11);
    Color c = mix(Color{0.80f, 0.85f, 0.95f, 1}, Color{0.98f, 0.99f, 1.0f, 1}, n);
    // Sparkles are picked per pixel, not by u and v, so a larger picture gets more of them, each
    // still one pixel.
    if (hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 5) > 0.996f) c = {1, 1, 1, 1};
    return c;
  });
}

// The roads' surface alone (the crossing squares): the same grain, no kerbs or lines.
void asphalt(RgbaImage& img) {
  // Colour, noise scale and seed are those of road(); change them in both places or crossings will
  // stand out from the roads.
  eachPixel(img, [](float u, float v, int, int) {
    return scale(Color{0.24f, 0.25f, 0.28f, 1}, 0.8f + 0.4f * tileFbm(u * 16, v * 16, 16, 3, 21));
  });
}

void road(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int, int) {
    float n = tileFbm(u * 16, v * 16, 16, 3, 21);
    Color c = scale(Color{0.24f, 0.25f, 0.28f, 1}, 0.8f + 0.4f * n);
    // Snowy kerbs at the edges, a dashed centre line along v.
    float edge = std::min(u, 1 - u);
    // Fades in from 0.06 and is full snow from 0.03 outward; at 0.045 it is half mixed.
    if (edge < 0.06f)
      c = mix(c, Color{0.88f, 0.91f, 0.97f, 1}, std::clamp((0.06f - edge) / 0.03f, 0.0f, 1.0f));
    // Four dashes per repeat, each filling 55% of its stretch. A whole number of them lets the
    // line run on across the edge. The line is 3.6% of the width, about 4.6 pixels of 128.
    if (std::fabs(u - 0.5f) < 0.018f && std::fmod(v * 4, 1.0f) < 0.55f) c = {0.95f, 0.82f, 0.25f, 1};
    return c;
  });
}

// Boards run along u and are stacked along v; `rows` is their number.
void planks(RgbaImage& img, Color base, int rows, uint32_t seed) {
  eachPixel(img, [=](float u, float v, int, int) {
    float row = std::floor(v * static_cast<float>(rows));
    float inRow = v * static_cast<float>(rows) - row;
    // Noise 16 times finer along v than along u gives streaks along the board. Adding the row to
    // the seed keeps the grain from running on into the next board.
    float grain = tileFbm(u * 4, v * 64, 4, 3, seed + static_cast<uint32_t>(row));
    float shade = 0.78f + 0.3f * grain + 0.08f * (hash01(static_cast<uint32_t>(row), seed) - 0.5f);
    Color c = scale(base, shade);
    // With 8 rows in 128 pixels a board is 16 high and its gap one pixel; with 4 rows it is two
    // pixels.
    if (inRow < 0.07f) c = scale(base, 0.45f);  // gap between boards
    return c;
  });
}

void bricks(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int, int) {
    const float rows = 8, cols = 4;
    float r = std::floor(v * rows);
    // Odd rows shift by half a brick, so that upright joints do not line up.
    float uu = u * cols + (static_cast<int>(r) % 2 ? 0.5f : 0);
    float cidx = std::floor(uu);
    float fu = uu - cidx, fv = v * rows - r;
    float n = tileFbm(u * 16, v * 16, 16, 3, 31);
    // In shifted rows the last half brick has index 4, and % 4 gives it the shade of brick 0,
    // whose other half is at the left edge. Without it the brick would change colour at the seam.
    Color brick =
        scale(Color{0.62f, 0.25f, 0.2f, 1},
              0.8f + 0.25f * hash01(static_cast<uint32_t>(cidx) % 4, static_cast<uint32_t>(r)) + 0.15f * n);
    // Mortar on two sides of each brick is enough, as the neighbours supply the others. At 128
    // pixels both joints are one pixel wide.
    if (fu < 0.04f || fv < 0.08f) return Color{0.78f, 0.76f, 0.72f, 1};
    return brick;
  });
}

void plaster(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int, int) {
    // A narrow brightness range, so the wall reads as one colour with faint blotches.
    float n = tileFbm(u * 8, v * 8, 8, 4, 41);
    return scale(Color{0.93f, 0.88f, 0.78f, 1}, 0.85f + 0.2f * n);
  });
}

void roof(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int, int) {
    const float rows = 8;
    float r = std::floor(v * rows);
    float uu = u * 8 + (static_cast<int>(r) % 2 ? 0.5f : 0);
    float fu = uu - std::floor(uu), fv = v * rows - r;
    float n = tileFbm(u * 8, v * 8, 8, 3, 51);
    // Each row brightens along v and drops back at the next, which makes the rows look overlapped.
    Color c = scale(Color{0.45f, 0.16f, 0.14f, 1}, 0.7f + 0.3f * fv + 0.15f * n);
    // Darkens the joints before the snow is laid, so that the snow covers them too.
    if (fu < 0.05f) c = scale(c, 0.6f);
    // Snow lies on the upper part of each row.
    float snowAmount = tileNoise(u * 16, v * 4, 16, 52);
    // The noise sets how deep the snow reaches, at most about a third of a row, which leaves a
    // ragged edge.
    if (fv < 0.35f * snowAmount) c = mix(c, Color{0.93f, 0.95f, 1, 1}, 0.9f);
    return c;
  });
}

void window(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int, int) {
    // Distance to the nearest edge, so one test draws the frame on all four sides.
    float frame = std::min({u, v, 1 - u, 1 - v});
    if (frame < 0.08f) return Color{0.35f, 0.22f, 0.12f, 1};
    if (std::fabs(u - 0.5f) < 0.035f || std::fabs(v - 0.5f) < 0.035f) return Color{0.35f, 0.22f, 0.12f, 1};
    // Brightest slightly off the middle, at v = 0.6; the dimmest pane corner, near (0.08, 0.08),
    // still has about 0.77 of the light.
    float glow = 1 - 0.35f * std::hypot(u - 0.5f, v - 0.6f);
    return Color{1.0f * glow, 0.78f * glow, 0.4f * glow, 1};
  });
}

void door(RgbaImage& img) {
  // Comes first because it writes every pixel; the grooves and the knob are painted over it.
  planks(img, {0.45f, 0.26f, 0.14f, 1}, 1, 61);
  Painter p(img);
  float s = static_cast<float>(img.width);
  for (int i = 0; i < 4; ++i)
    p.line(s * (0.12f + 0.25f * static_cast<float>(i)), 0, s * (0.12f + 0.25f * static_cast<float>(i)), s,
           s * 0.02f, {0.25f, 0.14f, 0.08f, 1});
  p.circle(s * 0.8f, s * 0.55f, s * 0.04f, {0.95f, 0.8f, 0.3f, 1});
}

void pine(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int, int) {
    // Four times finer along u than along v, so the needles streak along v.
    float n = tileFbm(u * 32, v * 8, 32, 3, 71);
    Color c = scale(Color{0.1f, 0.36f, 0.2f, 1}, 0.55f + 0.6f * n);
    // Snow sits where a second noise peaks; the high threshold keeps it to scattered tufts.
    if (tileNoise(u * 24, v * 24, 24, 72) > 0.78f) c = mix(c, Color{0.92f, 0.95f, 1, 1}, 0.85f);
    return c;
  });
}

void fabric(RgbaImage& img, Color base, uint32_t seed) {
  eachPixel(img, [=](float u, float v, int x, int y) {
    // Diagonal threads two pixels wide, counted in pixels: a width or height that is not a
    // multiple of 4 would break them at the edge.
    float weave = ((x + y) % 4 < 2) ? 1.0f : 0.93f;
    float n = tileFbm(u * 8, v * 8, 8, 3, seed);
    return scale(base, weave * (0.85f + 0.25f * n));
  });
}

void metal(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int, int) {
    // Noise 32 times finer along v gives long thin streaks along u, like brushed metal.
    float n = tileFbm(u * 2, v * 64, 2, 3, 81);
    return scale(Color{0.72f, 0.74f, 0.78f, 1}, 0.8f + 0.3f * n);
  });
}

void ice(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int, int) {
    float n = tileFbm(u * 4, v * 4, 4, 5, 91);
    // Marks a thin band where the noise passes 0.5, which traces winding lines instead of spots.
    float crack = std::fabs(tileNoise(u * 12, v * 12, 12, 92) - 0.5f) < 0.02f ? 1.0f : 0.0f;
    return mix(mix(Color{0.55f, 0.75f, 0.9f, 1}, Color{0.85f, 0.95f, 1, 1}, n), Color{1, 1, 1, 1},
               crack * 0.6f);
  });
}

void candy(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int, int) {
    // Crossing an edge adds 1 to u or v, so 4 to the product, a whole number of stripe pairs: the
    // diagonals meet.
    float s = std::fmod((u + v) * 4, 1.0f);
    return s < 0.5f ? Color{0.85f, 0.1f, 0.12f, 1} : Color{0.97f, 0.97f, 0.97f, 1};
  });
}

void giftWrap(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int, int) {
    Color c{0.75f, 0.08f, 0.12f, 1};
    // A 4 x 4 grid of dots. The ones nearest the ribbon are centred at 0.375 with radius 0.03 and
    // end at 0.405, short of the ribbon's edge at 0.44.
    float du = std::fmod(u * 4, 1.0f), dv = std::fmod(v * 4, 1.0f);
    if (std::hypot(du - 0.5f, dv - 0.5f) < 0.12f) c = {0.97f, 0.85f, 0.4f, 1};
    if (std::fabs(u - 0.5f) < 0.06f || std::fabs(v - 0.5f) < 0.06f) c = {0.98f, 0.8f, 0.2f, 1};
    return c;
  });
}

void checker(RgbaImage& img) {
  eachPixel(img, [](float u, float v, int, int) {
    // Eight squares a side; the number must be even, or equal colours would meet at the edges.
    bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2;
    return odd ? Color{0.35f, 0.35f, 0.4f, 1} : Color{0.85f, 0.85f, 0.9f, 1};
  });
}

void glow(RgbaImage& img) {
  // Undoes the wrapping set by allocate(): this is a single spot, not a tile.
  img.wrap = false;
  eachPixel(img, [](float u, float v, int, int) {
    float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
    // Reaches zero at the middle of each side, and the clamp keeps the corners at zero. Squaring
    // softens the rim: halfway out the alpha is 0.25.
    float a = std::clamp(1 - d, 0.0f, 1.0f);
    return Color{1, 1, 1, a * a};
  });
}

void nightSky(RgbaImage& img, bool stars) {
  Painter(img).verticalGradient({0.02f, 0.03f, 0.1f, 1}, {0.12f, 0.16f, 0.32f, 1});
  if (!stars) return;
  // One star per 500 pixels: 32 in the 64 x 256 sky, 1179 in the 1024 x 576 background. Places
  // come from hashes of the index, so the same size gives the same sky.
  for (int i = 0; i < img.width * img.height / 500; ++i) {
    int x = static_cast<int>(hash01(static_cast<uint32_t>(i), 1) * static_cast<float>(img.width));
    // Keeps the stars in the upper 80% of the picture.
    int y = static_cast<int>(hash01(static_cast<uint32_t>(i), 2) * static_cast<float>(img.height) * 0.8f);
    float b = 0.5f + 0.5f * hash01(static_cast<uint32_t>(i), 3);
    Painter(img).blend(x, y, {1, 1, 0.95f, b}, 1);
  }
}

// Snowy hills with pines and lit houses under a starry sky; tiles sideways.
void background(RgbaImage& img) {
  // Painted from back to front, each layer over the last: sky, moon, far hills, pines, houses,
  // near hills.
  nightSky(img, true);
  Painter p(img);
  float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
  p.circle(w * 0.78f, h * 0.2f, h * 0.07f, {0.98f, 0.96f, 0.85f, 1});
  // Fills each column from its hill line down; y grows downward, so a larger `amp` term lifts the
  // hill. `freq` must be whole for the sine to close at the side edges.
  auto hills = [&](float base, float amp, float freq, Color c, uint32_t seed) {
    for (int x = 0; x < img.width; ++x) {
      float u = static_cast<float>(x) / w;
      float top =
          h * (base - amp * (0.5f * std::sin(u * 2 * kPi * freq) + 0.5f * tileFbm(u * 4, 0, 4, 3, seed)));
      for (int y = std::max(0, static_cast<int>(top)); y < img.height; ++y) {
        // Softens the topmost pixel: for a line at 351.36, row 351 gets 0.64 and the rows below
        // get 1.
        float cov = std::clamp(static_cast<float>(y) + 1 - top, 0.0f, 1.0f);
        p.blend(x, y, c, cov);
      }
    }
  };
  hills(0.7f, 0.18f, 2, {0.55f, 0.62f, 0.78f, 1}, 3);
  // Pines on the far hills.
  for (int i = 0; i < 14; ++i) {
    // Each pine moves at random within its own fourteenth of the width, so they look scattered but
    // do not bunch up.
    float x = w * (static_cast<float>(i) + hash01(static_cast<uint32_t>(i), 7)) / 14;
    float base = h * (0.72f - 0.1f * hash01(static_cast<uint32_t>(i), 8));
    float th = h * (0.12f + 0.08f * hash01(static_cast<uint32_t>(i), 9));
    // Three triangles stacked upward, each narrower than the one below. The tip ends at 1.2 times
    // `th` above the base.
    for (int k = 0; k < 3; ++k) {
      float y0 = base - th * (0.35f * static_cast<float>(k));
      float hw = th * (0.35f - 0.08f * static_cast<float>(k));
      p.polygon({x - hw, y0, x + hw, y0, x, y0 - th * 0.5f}, {0.08f, 0.25f, 0.2f, 1});
    }
  }
  // Small houses with lit windows.
  for (int i = 0; i < 5; ++i) {
    float x = w * (0.1f + 0.2f * static_cast<float>(i));
    float y = h * 0.8f;
    // Half the house's width, 51.84 pixels at a height of 576. With the eaves at 1.25 times that,
    // the outer houses end about 37 pixels from the side edges, so the seam cuts none.
    float s = h * 0.09f;
    p.roundRect(x - s, y - s, x + s, y + s * 0.4f, 1, {0.4f, 0.25f, 0.2f, 1});
    p.polygon({x - s * 1.25f, y - s, x + s * 1.25f, y - s, x, y - s * 1.9f}, {0.9f, 0.93f, 1, 1});
    p.roundRect(x - s * 0.6f, y - s * 0.6f, x - s * 0.15f, y - s * 0.1f, 1, {1, 0.8f, 0.35f, 1});
    p.roundRect(x + s * 0.15f, y - s * 0.6f, x + s * 0.6f, y - s * 0.1f, 1, {1, 0.8f, 0.35f, 1});
  }
  hills(0.92f, 0.1f, 3, {0.9f, 0.93f, 1, 1}, 5);
}

// A wooden board with a greeting; the text repeats so that it scrolls without a seam.
void sign(RgbaImage& img) {
  planks(img, {0.5f, 0.3f, 0.16f, 1}, 3, 101);
  Painter p(img);
  float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
  // Gold trim along the top and bottom, two pixels each; none at the sides, where the repeats
  // join.
  for (int x = 0; x < img.width; ++x) {
    p.blend(x, 0, {0.95f, 0.8f, 0.3f, 1}, 1);
    p.blend(x, 1, {0.95f, 0.8f, 0.3f, 1}, 1);
    p.blend(x, img.height - 1, {0.95f, 0.8f, 0.3f, 1}, 1);
    p.blend(x, img.height - 2, {0.95f, 0.8f, 0.3f, 1}, 1);
  }
  const FontFace* face = FontLibrary::shared().face(true);
  // Without a font the sign stays a bare board with its trim.
  if (!face) return;
  int tw = 0, th = 0;
  int px = static_cast<int>(h * 0.5f);
  std::vector<uint8_t> mask;
  // Tries smaller sizes in steps of 2 until the text fits 82% of the width, 419 of 512 pixels,
  // which leaves room for the star. It gives up near size 8, so on a very narrow picture the text
  // may stay wider.
  do {
    mask = rasterizeText(*face, "MERRY CHRISTMAS", px, tw, th);
    px -= 2;
  } while (static_cast<float>(tw) > w * 0.82f && px > 8);
  float x0 = (w - static_cast<float>(tw)) * 0.5f, y0 = (h - static_cast<float>(th)) * 0.5f;
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      float a = mask[static_cast<size_t>(y) * tw + x] / 255.0f;
      if (a <= 0) continue;
      // This `px` is a pixel column and hides the font size above.
      int px = (static_cast<int>(x0) + x) % img.width, py = static_cast<int>(y0) + y;
      // The shadow falls two pixels right and down, on pixels whose own letter part comes later in
      // this scan, so letters end up on top of it.
      p.blend(px + 2, py + 2, {0.15f, 0.05f, 0.02f, 0.7f}, a);
      p.blend(px, py, {1, 0.95f, 0.75f, 1}, a);
    }
  // Little stars between the repeats.
  float sx = 0.03f * w, sy = h * 0.5f, r = h * 0.16f;
  std::vector<float> star;
  // Ten points 36 degrees apart, alternating between the full radius and 0.45 of it, give five
  // tips. The start at -90 degrees points one tip up, as y grows downward.
  for (int k = 0; k < 10; ++k) {
    float a = -kPi / 2 + static_cast<float>(k) * kPi / 5;
    float rr = k % 2 ? r * 0.45f : r;
    star.push_back(sx + std::cos(a) * rr);
    star.push_back(sy + std::sin(a) * rr);
  }
  p.polygon(star, {1, 0.85f, 0.2f, 1});
}

// A surface's name, its default size, whose ratio also shapes other sizes, and its painter, which
// expects an image already allocated.
struct SurfaceEntry {
  const char* name;
  int w, h;
  void (*make)(RgbaImage&);
};

// Lambdas without captures fit the plain function pointer and supply colour, board count and seed,
// so several surfaces share one painter.
const SurfaceEntry kSurfaces[] = {
    {"snow", 128, 128, snow},
    {"road", 128, 128, road},
    {"asphalt", 128, 128, asphalt},
    {"wall", 128, 128,
     [](RgbaImage& i) {
       planks(i, {0.72f, 0.45f, 0.28f, 1}, 8, 111);
     }},
    {"house", 128, 128,
     [](RgbaImage& i) {
       planks(i, {0.82f, 0.6f, 0.4f, 1}, 8, 112);
     }},
    {"wood", 128, 128,
     [](RgbaImage& i) {
       planks(i, {0.6f, 0.38f, 0.2f, 1}, 4, 113);
     }},
    {"brick", 128, 128, bricks},
    {"plaster", 128, 128, plaster},
    {"roof", 128, 128, roof},
    {"window", 128, 128, window},
    {"door", 64, 128, door},
    {"pine", 128, 128, pine},
    {"fabric", 128, 128,
     [](RgbaImage& i) {
       fabric(i, {0.8f, 0.1f, 0.1f, 1}, 121);
     }},
    {"fur", 128, 128,
     [](RgbaImage& i) {
       fabric(i, {0.97f, 0.97f, 0.97f, 1}, 122);
     }},
    {"metal", 128, 128, metal},
    {"ice", 128, 128, ice},
    {"candy", 128, 128, candy},
    {"giftwrap", 128, 128, giftWrap},
    {"checker", 64, 64, checker},
    {"white", 4, 4,
     [](RgbaImage& i) {
       Painter(i).fill({1, 1, 1, 1});
     }},
    {"glow", 64, 64, glow},
    {"sky", 64, 256, [](RgbaImage& i) { nightSky(i, true); }},
    {"background", 1024, 576,
     [](RgbaImage& i) {
       background(i);
       i.mipmaps = false;  // it fills screens, drawn at about its size or larger: no smaller levels
     }},                   // 16:9, as the screens it fills: nothing stretched
    {"sign", 512, 128, sign},
};

}  // namespace

// Finds the surface by exact name and paints it. An unknown name returns false and leaves `out`
// untouched.
bool makeSurface(std::string_view name, int size, RgbaImage& out) {
  for (auto& e : kSurfaces) {
    if (name != e.name) continue;
    int w = e.w, h = e.h;
    if (size > 0) {
      // `size` is the width, and the height follows the entry's ratio: a door at 256 becomes 256 x
      // 512. Multiplying first keeps the whole-number division from losing the ratio, and the
      // floor of 1 covers tiny sizes of wide pictures.
      h = std::max(1, size * e.h / e.w);
      w = size;
    }
    // Must precede make(), which paints into this buffer and may override its wrap and mipmap
    // settings.
    allocate(out, w, h);
    e.make(out);
    return true;
  }
  return false;
}

std::vector<std::string> surfaceNames() {
  std::vector<std::string> v;
  for (auto& e : kSurfaces) v.emplace_back(e.name);
  return v;
}

}  // namespace sc

// UI icons drawn in code. Most are white on transparent so that a Picture's
// colour tints them (the rating stars turn yellow or stay white); the coin,
// gift, wheel and app icon carry their own colours.
#include <cmath>

#include "engine/render/ProceduralTextures.hpp"

namespace sc {

namespace {

constexpr float kPi = 3.14159265358979f;
const Color kWhite{1, 1, 1, 1};

// Ten corners as x, y pairs, 36 degrees apart from the top, alternating between radius r and r *
// inner. With r 0.45 and inner 0.45 the tips lie 0.45 from the centre and the notches about 0.2.
std::vector<float> starPoints(float cx, float cy, float r, float inner) {
  std::vector<float> pts;
  for (int k = 0; k < 10; ++k) {
    float a = -kPi / 2 + static_cast<float>(k) * kPi / 5;
    float rr = k % 2 ? r * inner : r;
    pts.push_back(cx + std::cos(a) * rr);
    pts.push_back(cy + std::sin(a) * rr);
  }
  return pts;
}

// Draws an icon on an s x s canvas; coordinates are fractions of s.
struct IconPen {
  // Arcs and punched holes have no wrapper below: drawings call the painter directly for them and
  // must multiply by s themselves.
  Painter& p;
  float s;
  void circle(float x, float y, float r, Color c = kWhite) { p.circle(x * s, y * s, r * s, c); }
  void ring(float x, float y, float r, float w, Color c = kWhite) { p.ring(x * s, y * s, r * s, w * s, c); }
  void rect(float x0, float y0, float x1, float y1, float r, Color c = kWhite) {
    p.roundRect(x0 * s, y0 * s, x1 * s, y1 * s, r * s, c);
  }
  void line(float ax, float ay, float bx, float by, float w, Color c = kWhite) {
    p.line(ax * s, ay * s, bx * s, by * s, w * s, c);
  }
  // Taken by value because the points are scaled to pixels in place.
  void poly(std::vector<float> pts, Color c = kWhite) {
    for (auto& v : pts) v *= s;
    p.polygon(pts, c);
  }
};

// `dir` mirrors the shape about x = 0.5: with 1 the tip is at 0.8 and the notch at 0.36, with -1
// they are at 0.2 and 0.64.
void arrowHead(IconPen& d, float dir) {  // dir 1: right, -1: left
  float c = 0.5f;
  d.poly({c - 0.28f * dir, 0.2f, c + 0.3f * dir, 0.5f, c - 0.28f * dir, 0.8f, c - 0.14f * dir, 0.5f});
}

// A handset: a thick arc with two ear pieces, turned by `angle` about the centre.
void phone(IconPen& d, float angle, Color c) {
  float ca = std::cos(angle), sa = std::sin(angle);
  // Turns a point given in fractions about the canvas centre and returns it in pixels, ready for
  // the painter and not for the pen's own methods.
  auto rot = [&](float x, float y, float& ox, float& oy) {
    x -= 0.5f;
    y -= 0.5f;
    ox = (0.5f + x * ca - y * sa) * d.s;
    oy = (0.5f + x * sa + y * ca) * d.s;
  };
  float cx, cy;
  rot(0.5f, 0.78f, cx, cy);
  // Turning the arc takes two steps: its centre is moved by rot and `angle` is added to both ends.
  // At angle 0 the ends lie evenly about -1.57, straight up, so the handset arches over its
  // centre.
  const float a0 = -2.55f + angle, a1 = -0.59f + angle, r = 0.4f * d.s;
  d.p.arc(cx, cy, r, 0.13f * d.s, a0, a1, c);
  for (float a : {a0, a1}) {
    float ex = cx + std::cos(a) * r, ey = cy + std::sin(a) * r;
    // Ear pieces point back toward the arc's centre.
    float ix = cx + std::cos(a) * (r - 0.12f * d.s), iy = cy + std::sin(a) * (r - 0.12f * d.s);
    d.p.line(ex, ey, ix, iy, 0.2f * d.s, c);
  }
}

// The kGold and its shade of the coin-like pictures.
const Color kGold{1, 0.8f, 0.2f, 1}, kGoldShade{0.55f, 0.38f, 0.05f, 1};

void drawPlay(std::string_view, IconPen& d) { d.poly({0.3f, 0.18f, 0.82f, 0.5f, 0.3f, 0.82f}); }

void drawPause(std::string_view, IconPen& d) {
  d.rect(0.25f, 0.18f, 0.42f, 0.82f, 0.04f);
  d.rect(0.58f, 0.18f, 0.75f, 0.82f, 0.04f);
}

// Draws both speaker pictures: "sound" gets two waves, and any other name, which in kIcons is just
// "mute", gets a cross.
void drawSound(std::string_view name, IconPen& d) {
  d.poly({0.12f, 0.38f, 0.3f, 0.38f, 0.52f, 0.18f, 0.52f, 0.82f, 0.3f, 0.62f, 0.12f, 0.62f});
  if (name == "sound") {
    // The waves share a centre and span 0.9 radians to either side of angle 0, which points right,
    // away from the speaker.
    d.p.arc(0.56f * d.s, 0.5f * d.s, 0.14f * d.s, 0.07f * d.s, -0.9f, 0.9f, kWhite);
    d.p.arc(0.56f * d.s, 0.5f * d.s, 0.28f * d.s, 0.07f * d.s, -0.9f, 0.9f, kWhite);
  } else {
    d.line(0.62f, 0.36f, 0.88f, 0.64f, 0.08f);
    d.line(0.88f, 0.36f, 0.62f, 0.64f, 0.08f);
  }
}

void drawCamera(std::string_view, IconPen& d) {
  d.rect(0.1f, 0.3f, 0.9f, 0.8f, 0.08f);
  d.rect(0.34f, 0.2f, 0.62f, 0.34f, 0.03f);
  // The lens must come after the punch: both have the same centre, and the punch's radius of 0.17
  // would take in the lens's 0.1.
  d.p.punch(0.5f * d.s, 0.55f * d.s, 0.17f * d.s);
  d.circle(0.5f, 0.55f, 0.1f);
}

void drawSwitchview(std::string_view, IconPen& d) {
  // An eye between two arrows chasing each other round it: the view turns to another camera.
  for (float start : {-2.75f, 0.39f}) {
    // The two starts are 3.14 radians apart, half a turn. Each arc sweeps 2.2 of that, which
    // leaves about 0.94 radians for the arrow head at its end.
    const float r = 0.38f, end = start + 2.2f;
    d.p.arc(0.5f * d.s, 0.5f * d.s, r * d.s, 0.08f * d.s, start, end, kWhite);
    float ex = 0.5f + std::cos(end) * r, ey = 0.5f + std::sin(end) * r;
    // At the arc's end, t runs along the circle in the direction of the sweep and n points
    // outward. The head's tip lies 0.13 along t and its base reaches 0.1 to either side along n.
    float tx = -std::sin(end), ty = std::cos(end), nx = std::cos(end), ny = std::sin(end);
    d.poly(
        {ex + tx * 0.13f, ey + ty * 0.13f, ex + nx * 0.1f, ey + ny * 0.1f, ex - nx * 0.1f, ey - ny * 0.1f});
  }
  std::vector<float> eye;
  // Sixteen steps of a sixteenth of a turn; the last point falls on the first and closes the
  // outline.
  for (int k = 0; k <= 16; ++k) {
    float a = static_cast<float>(k) * kPi / 8;
    eye.push_back(0.5f + std::cos(a) * 0.22f);
    // The factor is 1.35 at the middle of the lids and falls to 0.65 at the corners, which makes
    // the ellipse more pointed there. The half height at the middle is 0.12 * 1.35, about 0.16.
    eye.push_back(0.5f + std::sin(a) * 0.12f * (1 - 0.35f * std::cos(2 * a)));
  }
  d.poly(eye);
  d.p.punch(0.5f * d.s, 0.5f * d.s, 0.075f * d.s);
  d.circle(0.5f, 0.5f, 0.045f);
}

void drawLeft(std::string_view, IconPen& d) { arrowHead(d, -1); }

void drawRight(std::string_view, IconPen& d) { arrowHead(d, 1); }

// An upright pedal with four level bars, 0.17 apart: the last spans y 0.71 to 0.78, inside the
// plate's lower edge at 0.92.
void drawUp(std::string_view, IconPen& d) {
  d.rect(0.25f, 0.08f, 0.75f, 0.92f, 0.12f);
  for (int i = 0; i < 4; ++i)
    d.rect(0.33f, 0.2f + 0.17f * static_cast<float>(i), 0.67f, 0.27f + 0.17f * static_cast<float>(i), 0.03f,
           {0.3f, 0.3f, 0.3f, 1});
}

// The same pedal lying on its side, so here the bars stand upright and are stepped along x.
void drawDown(std::string_view, IconPen& d) {
  d.rect(0.12f, 0.3f, 0.88f, 0.75f, 0.12f);
  for (int i = 0; i < 4; ++i)
    d.rect(0.2f + 0.17f * static_cast<float>(i), 0.38f, 0.27f + 0.17f * static_cast<float>(i), 0.67f, 0.03f,
           {0.3f, 0.3f, 0.3f, 1});
}

// Since y grows downward, a negative angle turns the handset counter-clockwise on the picture,
// here by about 43 degrees.
void drawPhone(std::string_view, IconPen& d) { phone(d, -0.75f, kWhite); }

void drawHangup(std::string_view, IconPen& d) { phone(d, 0, kWhite); }

// The body is painted over the lower part of the ring, so that only the part above y 0.42 is left
// as the shackle.
void drawLock(std::string_view, IconPen& d) {
  d.ring(0.5f, 0.38f, 0.18f, 0.08f);
  d.rect(0.22f, 0.42f, 0.78f, 0.88f, 0.06f);
  d.circle(0.5f, 0.62f, 0.06f, {0.3f, 0.3f, 0.3f, 1});
  d.rect(0.47f, 0.62f, 0.53f, 0.76f, 0.02f, {0.3f, 0.3f, 0.3f, 1});
}

// The centre is below the middle because a star's lower tips reach down only cos 36 degrees of its
// radius: it spans y 0.09 to about 0.9, nearly even margins.
void drawStar(std::string_view, IconPen& d) { d.poly(starPoints(0.5f * 1, 0.54f, 0.45f, 0.45f)); }

void drawCoin(std::string_view, IconPen& d) {
  // The shade is slightly larger and 0.02 lower than the gold disc. Both start at y 0.06, but the
  // shade ends at 0.94 and the gold at 0.9, so the rim looks thickest below.
  d.circle(0.5f, 0.5f, 0.44f, kGoldShade);
  d.circle(0.5f, 0.48f, 0.42f, kGold);
  d.ring(0.5f, 0.48f, 0.32f, 0.04f, {1, 0.92f, 0.55f, 1});
  d.poly(starPoints(0.5f, 0.5f, 0.2f, 0.45f), {1, 0.95f, 0.6f, 1});
}

void drawGift(std::string_view, IconPen& d) {
  d.rect(0.12f, 0.38f, 0.88f, 0.9f, 0.04f, {0.85f, 0.12f, 0.15f, 1});
  d.rect(0.08f, 0.28f, 0.92f, 0.42f, 0.03f, {0.95f, 0.2f, 0.22f, 1});
  // Painted after the box and the lid so that the ribbon runs across both.
  d.rect(0.44f, 0.28f, 0.56f, 0.9f, 0, kGold);
  d.ring(0.38f, 0.2f, 0.09f, 0.05f, kGold);
  d.ring(0.62f, 0.2f, 0.09f, 0.05f, kGold);
}

void drawWheel(std::string_view, IconPen& d) {
  const Color seg[6] = {{0.9f, 0.15f, 0.15f, 1}, {0.1f, 0.55f, 0.25f, 1}, {0.98f, 0.8f, 0.2f, 1},
                        {0.15f, 0.4f, 0.85f, 1}, {0.95f, 0.5f, 0.1f, 1},  {0.6f, 0.2f, 0.7f, 1}};
  d.circle(0.5f, 0.5f, 0.48f, kGoldShade);
  // Twelve slices of 30 degrees share six colours, so slices opposite each other match.
  for (int k = 0; k < 12; ++k) {
    // Each slice is a fan outline: the wheel's centre, then seven rim points 5 degrees apart that
    // stand in for the curve.
    std::vector<float> pts = {0.5f, 0.5f};
    for (int j = 0; j <= 6; ++j) {
      float a = (static_cast<float>(k) + static_cast<float>(j) / 6) * 2 * kPi / 12;
      pts.push_back(0.5f + std::cos(a) * 0.44f);
      pts.push_back(0.5f + std::sin(a) * 0.44f);
    }
    d.poly(pts, seg[k % 6]);
  }
  d.circle(0.5f, 0.5f, 0.08f, kGold);
}

void drawGiftwheel(std::string_view, IconPen& d) {
  // Seven prize segments; the first is centred at the top and the others follow counter-clockwise,
  // where the scene's prize labels stand.
  const Color seg[7] = {{0.9f, 0.15f, 0.15f, 1}, {0.1f, 0.55f, 0.25f, 1}, {0.15f, 0.4f, 0.85f, 1},
                        {0.95f, 0.5f, 0.1f, 1},  {0.6f, 0.2f, 0.7f, 1},   {0.05f, 0.6f, 0.65f, 1},
                        {0.8f, 0.12f, 0.45f, 1}};
  const float step = 2 * kPi / 7;
  d.circle(0.5f, 0.5f, 0.49f, kGoldShade);
  d.circle(0.5f, 0.5f, 0.47f, kGold);
  for (int k = 0; k < 7; ++k) {
    // With y growing downward, taking angle away goes counter-clockwise on the picture. Slice 0 is
    // centred at -90 degrees, the top, and slice 1 at about -141, the upper left.
    float mid = -kPi / 2 - static_cast<float>(k) * step;
    std::vector<float> pts = {0.5f, 0.5f};
    // Nine rim points cut the slice's 51.4 degrees into eight straight pieces.
    for (int j = 0; j <= 8; ++j) {
      float a = mid - step / 2 + step * static_cast<float>(j) / 8;
      pts.push_back(0.5f + std::cos(a) * 0.45f);
      pts.push_back(0.5f + std::sin(a) * 0.45f);
    }
    d.poly(pts, seg[k]);
  }
  // The dividers get a loop of their own after the slices, as a slice painted later would cover
  // half of a divider already drawn. Divider k lies half a step past the middle of slice k.
  for (int k = 0; k < 7; ++k) {
    float edge = -kPi / 2 - (static_cast<float>(k) + 0.5f) * step;
    d.line(0.5f, 0.5f, 0.5f + std::cos(edge) * 0.45f, 0.5f + std::sin(edge) * 0.45f, 0.012f, kGold);
  }
  d.circle(0.5f, 0.5f, 0.09f, kGold);
  d.circle(0.5f, 0.5f, 0.06f, kGoldShade);
}

void drawArrow(std::string_view, IconPen& d) {
  // Points up (toward the top of the picture).
  d.poly({0.5f, 0.05f, 0.92f, 0.5f, 0.66f, 0.5f, 0.66f, 0.95f, 0.34f, 0.95f, 0.34f, 0.5f, 0.08f, 0.5f});
}

void drawHome(std::string_view, IconPen& d) {
  d.poly({0.5f, 0.12f, 0.9f, 0.5f, 0.78f, 0.5f, 0.78f, 0.88f, 0.22f, 0.88f, 0.22f, 0.5f, 0.1f, 0.5f});
  d.rect(0.42f, 0.62f, 0.58f, 0.88f, 0.02f, {0.3f, 0.3f, 0.3f, 1});
}

void drawRestart(std::string_view, IconPen& d) {
  // The arc covers 5.4 of the circle's 6.28 radians and leaves its gap at the top. The head drawn
  // next covers the arc's start, near (0.61, 0.24).
  d.p.arc(0.5f * d.s, 0.52f * d.s, 0.3f * d.s, 0.1f * d.s, -1.2f, 4.2f, kWhite);
  d.poly({0.5f, 0.08f, 0.76f, 0.24f, 0.5f, 0.38f});
}

void drawClose(std::string_view, IconPen& d) {
  d.line(0.22f, 0.22f, 0.78f, 0.78f, 0.14f);
  d.line(0.78f, 0.22f, 0.22f, 0.78f, 0.14f);
}

void drawCheck(std::string_view, IconPen& d) {
  d.line(0.18f, 0.52f, 0.42f, 0.76f, 0.13f);
  d.line(0.42f, 0.76f, 0.84f, 0.26f, 0.13f);
}

void drawSettings(std::string_view, IconPen& d) {
  // The teeth are eight thick spokes from the centre. The disc hides their inner parts, and the
  // hole comes last because it has to go through spokes and disc alike.
  for (int k = 0; k < 8; ++k) {
    float a = static_cast<float>(k) * kPi / 4;
    d.line(0.5f, 0.5f, 0.5f + std::cos(a) * 0.4f, 0.5f + std::sin(a) * 0.4f, 0.14f);
  }
  d.circle(0.5f, 0.5f, 0.3f);
  d.p.punch(0.5f * d.s, 0.5f * d.s, 0.12f * d.s);
}

void drawShare(std::string_view, IconPen& d) {
  d.circle(0.72f, 0.22f, 0.12f);
  d.circle(0.28f, 0.5f, 0.12f);
  d.circle(0.72f, 0.78f, 0.12f);
  d.line(0.72f, 0.22f, 0.28f, 0.5f, 0.06f);
  d.line(0.28f, 0.5f, 0.72f, 0.78f, 0.06f);
}

void drawVideo(std::string_view, IconPen& d) {
  d.rect(0.08f, 0.26f, 0.66f, 0.74f, 0.08f);
  d.poly({0.66f, 0.5f, 0.92f, 0.28f, 0.92f, 0.72f});
}

void drawCircle(std::string_view, IconPen& d) { d.circle(0.5f, 0.5f, 0.48f); }

void drawSnowflake(std::string_view, IconPen& d) {
  for (int k = 0; k < 6; ++k) {
    float a = static_cast<float>(k) * kPi / 3;
    float ex = 0.5f + std::cos(a) * 0.42f, ey = 0.5f + std::sin(a) * 0.42f;
    d.line(0.5f, 0.5f, ex, ey, 0.06f);
    // The side twigs leave each arm at 0.26 of its 0.42 length from the centre, 0.8 radians to
    // either side, and so slant outward.
    float mx = 0.5f + std::cos(a) * 0.26f, my = 0.5f + std::sin(a) * 0.26f;
    d.line(mx, my, mx + std::cos(a + 0.8f) * 0.12f, my + std::sin(a + 0.8f) * 0.12f, 0.05f);
    d.line(mx, my, mx + std::cos(a - 0.8f) * 0.12f, my + std::sin(a - 0.8f) * 0.12f, 0.05f);
  }
}

void drawAppicon(std::string_view, IconPen& d) {
  // Painted from back to front: the night sky, the moon, the snowy ground, the cart and its load,
  // then the flakes.
  d.rect(0.02f, 0.02f, 0.98f, 0.98f, 0.2f, {0.06f, 0.1f, 0.3f, 1});
  d.circle(0.74f, 0.26f, 0.12f, {0.98f, 0.96f, 0.85f, 1});
  d.poly({0.02f, 0.78f, 0.35f, 0.68f, 0.7f, 0.74f, 0.98f, 0.66f, 0.98f, 0.8f, 0.98f, 0.98f, 0.02f, 0.98f},
         {0.92f, 0.95f, 1, 1});
  // The cart: a red body with golden runners and a gift on board.
  d.rect(0.18f, 0.5f, 0.7f, 0.7f, 0.06f, {0.85f, 0.1f, 0.12f, 1});
  d.poly({0.62f, 0.5f, 0.82f, 0.4f, 0.8f, 0.5f, 0.7f, 0.7f}, {0.85f, 0.1f, 0.12f, 1});
  d.line(0.14f, 0.78f, 0.8f, 0.78f, 0.04f, kGold);
  d.line(0.8f, 0.78f, 0.86f, 0.7f, 0.04f, kGold);
  d.line(0.3f, 0.7f, 0.3f, 0.78f, 0.03f, kGold);
  d.line(0.58f, 0.7f, 0.58f, 0.78f, 0.03f, kGold);
  d.rect(0.3f, 0.36f, 0.5f, 0.52f, 0.02f, {0.1f, 0.55f, 0.25f, 1});
  d.rect(0.38f, 0.36f, 0.42f, 0.52f, 0, kGold);
  // A dot's place comes from its index alone, with 1 and 2 telling x from y. No generator state is
  // kept between calls.
  for (int i = 0; i < 12; ++i)
    d.circle(0.08f + 0.84f * hash01(static_cast<uint32_t>(i), 1),
             0.08f + 0.5f * hash01(static_cast<uint32_t>(i), 2), 0.012f, kWhite);
}

// Every picture drawn here, by name; a picture of two names shares its drawing.
struct IconDrawing {
  // Handed on to `draw` as well, so that a drawing shared by two names can tell which was asked
  // for.
  const char* name;
  void (*draw)(std::string_view name, IconPen& d);
};
// Both makeIcon() and iconNames() read this table, so a new picture needs just its function and an
// entry here.
const IconDrawing kIcons[] = {
    {"play", drawPlay},
    {"resume", drawPlay},
    {"pause", drawPause},
    {"sound", drawSound},
    {"mute", drawSound},
    {"camera", drawCamera},
    {"switchview", drawSwitchview},
    {"left", drawLeft},
    {"back", drawLeft},
    {"right", drawRight},
    {"next", drawRight},
    {"up", drawUp},
    {"race", drawUp},
    {"down", drawDown},
    {"brake", drawDown},
    {"phone", drawPhone},
    {"answer", drawPhone},
    {"hangup", drawHangup},
    {"decline", drawHangup},
    {"lock", drawLock},
    {"star", drawStar},
    {"coin", drawCoin},
    {"gift", drawGift},
    {"wheel", drawWheel},
    {"giftwheel", drawGiftwheel},
    {"arrow", drawArrow},
    {"home", drawHome},
    {"restart", drawRestart},
    {"close", drawClose},
    {"check", drawCheck},
    {"settings", drawSettings},
    {"share", drawShare},
    {"video", drawVideo},
    {"circle", drawCircle},
    {"snowflake", drawSnowflake},
    {"appicon", drawAppicon},
};

}  // namespace

// Looks the name up in kIcons and draws it on a square canvas. An unknown name returns false
// before `out` is touched; a `size` of 0 or less picks the default for that picture.
bool makeIcon(std::string_view name, int size, RgbaImage& out) {
  const IconDrawing* icon = nullptr;
  for (const IconDrawing& i : kIcons)
    if (name == i.name) icon = &i;
  if (!icon) return false;
  // The pictures shown large (the splash's app picture, the loading screens' gift) get more pixels.
  int s = size > 0 ? size : (name == "appicon" || name == "gift" || name == "giftwheel") ? 256 : 128;
  out.width = out.height = s;
  // The cast comes first so that the product is worked out in size_t and not in int. The zeros
  // make the canvas fully transparent.
  out.rgba.assign(static_cast<size_t>(s) * s * 4, 0);
  out.wrap = false;
  Painter p(out);
  // Transparent pixels keep white colour so that filtering at edges stays white.
  for (size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
  IconPen pen{p, static_cast<float>(s)};
  icon->draw(name, pen);
  return true;
}

// Names in table order, with both names of a shared drawing listed: "play" and "resume" each
// appear.
std::vector<std::string> iconNames() {
  std::vector<std::string> names;
  for (const IconDrawing& i : kIcons) names.push_back(i.name);
  return names;
}

}  // namespace sc

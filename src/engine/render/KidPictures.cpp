// The calling children's pictures: "kid0", "kid1", ... each a different
// child in a winter hat, drawn from the number in the name.
#include <charconv>
#include <cmath>

#include "engine/render/ProceduralTextures.hpp"

namespace sc {

// Paints one portrait from back to front, with the number in the name choosing its colours and
// hair. Returns false, before `out` is touched, for a name that is not "kid" with an optional
// number; a `size` of 0 or less means 256.
bool makeKidPicture(std::string_view name, int size, RgbaImage& out) {
  if (name.substr(0, 3) != "kid") return false;
  std::string_view digits = name.substr(3);
  unsigned n = 0;
  // Plain "kid" is accepted and draws the same child as "kid0".
  if (!digits.empty()) {
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The digits must be used up to the end and fit an unsigned: "kid7a" and a number too large
    // are both refused.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
  }
  int s = size > 0 ? size : 256;
  out.width = out.height = s;
  out.rgba.assign(static_cast<size_t>(s) * s * 4, 255);
  out.wrap = false;
  Painter p(out);
  const float f = static_cast<float>(s);

  const Color backgrounds[] = {{0.55f, 0.75f, 0.95f, 1}, {0.95f, 0.75f, 0.55f, 1}, {0.7f, 0.9f, 0.7f, 1},
                               {0.9f, 0.7f, 0.9f, 1},    {0.95f, 0.9f, 0.55f, 1},  {0.6f, 0.85f, 0.85f, 1}};
  const Color skins[] = {{0.98f, 0.84f, 0.72f, 1},
                         {0.9f, 0.72f, 0.56f, 1},
                         {0.72f, 0.52f, 0.38f, 1},
                         {0.5f, 0.34f, 0.24f, 1},
                         {0.96f, 0.8f, 0.66f, 1}};
  const Color hairs[] = {{0.3f, 0.18f, 0.08f, 1},
                         {0.9f, 0.72f, 0.35f, 1},
                         {0.1f, 0.08f, 0.07f, 1},
                         {0.65f, 0.28f, 0.1f, 1},
                         {0.45f, 0.3f, 0.15f, 1}};
  const Color hats[] = {{0.85f, 0.1f, 0.15f, 1}, {0.15f, 0.45f, 0.85f, 1}, {0.1f, 0.6f, 0.3f, 1},
                        {0.95f, 0.6f, 0.1f, 1},  {0.6f, 0.2f, 0.7f, 1},    {0.95f, 0.4f, 0.6f, 1}};
  // The different factors keep the lists from stepping together: child 1 gets background 1, skin
  // 4, hair 4 and hat 2, child 2 gets 2, 2, 1 and 1. The colours repeat after 30 children, when
  // only the snowflakes can differ.
  Color bg = backgrounds[n % 6], skin = skins[(n * 3 + 1) % 5], hair = hairs[(n * 7 + 2) % 5];
  Color hat = hats[(n * 5 + 3) % 6];
  bool longHair = (n % 2) == 1;

  p.verticalGradient(mix(bg, Color{1, 1, 1, 1}, 0.3f), bg);
  // Snowflakes in the background.
  for (int i = 0; i < 18; ++i)
    p.circle(f * hash01(n, static_cast<uint32_t>(i), 1), f * hash01(n, static_cast<uint32_t>(i), 2),
             f * (0.008f + 0.01f * hash01(n, static_cast<uint32_t>(i), 3)), {1, 1, 1, 0.85f});
  // Shoulders in a coat.
  p.roundRect(f * 0.15f, f * 0.78f, f * 0.85f, f * 1.2f, f * 0.2f, mix(hat, Color{0, 0, 0, 1}, 0.25f));
  // The neck goes over the coat and before the face, which then covers its top.
  p.roundRect(f * 0.4f, f * 0.74f, f * 0.6f, f * 0.86f, f * 0.05f, skin);
  // Long hair is painted before the face, which overlaps the inner edges of both strands.
  if (longHair) {
    p.roundRect(f * 0.22f, f * 0.3f, f * 0.36f, f * 0.78f, f * 0.07f, hair);
    p.roundRect(f * 0.64f, f * 0.3f, f * 0.78f, f * 0.78f, f * 0.07f, hair);
  }
  // Face, ears, cheeks, eyes, smile.
  p.circle(f * 0.27f, f * 0.52f, f * 0.06f, skin);
  p.circle(f * 0.73f, f * 0.52f, f * 0.06f, skin);
  p.circle(f * 0.5f, f * 0.5f, f * 0.25f, skin);
  // Short hair goes over the face instead. The hat and its brim later cover it down to 0.38, so a
  // thin fringe up to 0.4 is left.
  if (!longHair) p.roundRect(f * 0.27f, f * 0.27f, f * 0.73f, f * 0.4f, f * 0.08f, hair);
  p.circle(f * 0.36f, f * 0.58f, f * 0.045f, {0.95f, 0.5f, 0.5f, 0.5f});
  p.circle(f * 0.64f, f * 0.58f, f * 0.045f, {0.95f, 0.5f, 0.5f, 0.5f});
  p.circle(f * 0.41f, f * 0.48f, f * 0.03f, {0.15f, 0.1f, 0.08f, 1});
  p.circle(f * 0.59f, f * 0.48f, f * 0.03f, {0.15f, 0.1f, 0.08f, 1});
  p.circle(f * 0.415f, f * 0.47f, f * 0.01f, {1, 1, 1, 1});
  p.circle(f * 0.595f, f * 0.47f, f * 0.01f, {1, 1, 1, 1});
  // The angles lie evenly about 1.57, which points down as y grows downward, so the mouth curves
  // into a smile.
  p.arc(f * 0.5f, f * 0.55f, f * 0.1f, f * 0.025f, 0.5f, 2.64f, {0.6f, 0.2f, 0.2f, 1});
  // Bobble hat.
  p.roundRect(f * 0.24f, f * 0.16f, f * 0.76f, f * 0.36f, f * 0.14f, hat);
  p.roundRect(f * 0.22f, f * 0.3f, f * 0.78f, f * 0.38f, f * 0.04f, {0.97f, 0.97f, 0.97f, 1});
  p.circle(f * 0.5f, f * 0.14f, f * 0.06f, {0.97f, 0.97f, 0.97f, 1});
  return true;
}

}  // namespace sc

/*
 * Loads faces, bakes glyphs on demand into an atlas packed in shelves, and lays text out as copies
 * of atlas slots with positions. layoutText() breaks the text into lines, shrinks it until it fits
 * and then fetches each glyph, starting again if the atlas was cleared on the way. Whoever draws
 * the glyphs takes the changed rows with takeDirtyRows(). rasterizeText() goes without the atlas
 * and fills a mask of its own.
 */
#include "engine/render/Font.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace sc {

// ---- faces ---------------------------------------------------------------------

std::unique_ptr<FontFace> FontFace::load(const std::string& path, int id) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::unique_ptr<FontFace> f(new FontFace());
  // stb_truetype keeps a pointer to these bytes, so they must stay in place and unchanged as long
  // as the face is used.
  f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  f->info_ = std::make_unique<stbtt_fontinfo>();
  if (f->data_.size() < 12) return nullptr;
  int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(f->info_.get(), f->data_.data(), offset)) return nullptr;
  stbtt_GetFontVMetrics(f->info_.get(), &f->ascent_, &f->descent_, &f->lineGap_);
  f->id_ = id;
  return f;
}

// Defined here because the header only declares stbtt_fontinfo, and unique_ptr needs the whole
// type to delete it.
FontFace::~FontFace() = default;

float FontFace::scaleFor(float pixelHeight) const {
  return stbtt_ScaleForPixelHeight(info_.get(), pixelHeight);
}
float FontFace::ascent(float pixelHeight) const {
  return static_cast<float>(ascent_) * scaleFor(pixelHeight);
}
float FontFace::descent(float pixelHeight) const {
  return static_cast<float>(descent_) * scaleFor(pixelHeight);
}

float FontFace::advance(uint32_t cp, uint32_t next, float pixelHeight) const {
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(cp), &adv, &lsb);
  int kern =
      next ? stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(cp), static_cast<int>(next)) : 0;
  return static_cast<float>(adv + kern) * scaleFor(pixelHeight);
}

// ---- atlas -----------------------------------------------------------------------

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {}

void GlyphAtlas::clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  slots_.clear();
  shelfX_ = shelfY_ = 1;
  shelfH_ = 0;
  dirty0_ = 0;
  // Every row counts as changed, so that the next upload also wipes the old glyphs from the
  // texture.
  dirty1_ = kSize;
  ++generation_;
}

bool GlyphAtlas::takeDirtyRows(int& y0, int& y1) {
  if (dirty0_ >= dirty1_) return false;
  y0 = dirty0_;
  y1 = dirty1_;
  // An inverted range stands for "nothing changed" and lets the min and max in glyph() start
  // afresh.
  dirty0_ = kSize;
  dirty1_ = 0;
  return true;
}

const GlyphSlot& GlyphAtlas::glyph(const FontFace& face, uint32_t cp, int pixelHeight) {
  pixelHeight = std::clamp(pixelHeight, 4, 400);
  // The face id takes the top 8 bits, the height the next 24 and the code point the low 32, so ids
  // must stay below 256 to keep faces apart.
  uint64_t key = (static_cast<uint64_t>(face.id()) << 56) | (static_cast<uint64_t>(pixelHeight) << 32) | cp;
  auto it = slots_.find(key);
  if (it != slots_.end()) return it->second;

  float scale = face.scaleFor(static_cast<float>(pixelHeight));
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&face.info(), static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
  int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
  // A glyph too big for the atlas gets an empty slot: it is not drawn, but the text still advances
  // past it.
  if (w >= kSize - 2 || h >= kSize - 2) w = h = 0;
  // One pixel is left free between glyphs and shelves. At x = 1000 a glyph 30 wide would need 1031
  // of 1024 pixels, so it opens a new shelf below the tallest glyph of this one.
  if (shelfX_ + w + 1 > kSize) {  // next shelf
    shelfY_ += shelfH_ + 1;
    shelfX_ = 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > kSize) {
    // Full: start over; the callers lay their text out again each frame.
    clear();
  }
  GlyphSlot s;
  s.x = shelfX_;
  s.y = shelfY_;
  s.w = w;
  s.h = h;
  s.xoff = x0;
  s.yoff = y0;
  if (w > 0 && h > 0) {
    stbtt_MakeCodepointBitmap(&face.info(), pixels_.data() + static_cast<size_t>(s.y) * kSize + s.x, w, h,
                              kSize, scale, scale, static_cast<int>(cp));
    dirty0_ = std::min(dirty0_, s.y);
    dirty1_ = std::max(dirty1_, s.y + h);
  }
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  // Empty glyphs such as the space are stored too, so they are measured once. The reference holds
  // until the next clear().
  return slots_.emplace(key, s).first->second;
}

// ---- library --------------------------------------------------------------------

std::vector<std::string> FontLibrary::searchFolders() {
  // SANTA_FONT_DIR names the one folder to take the fonts from.
  if (const char* env = std::getenv("SANTA_FONT_DIR"); env && *env) return {env};
  std::vector<std::string> dirs;
  dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
  dirs.emplace_back("/usr/share/fonts/dejavu");
  dirs.emplace_back("/usr/share/fonts/TTF");
  dirs.emplace_back("/usr/local/share/fonts");
  dirs.emplace_back("/system/fonts");
  return dirs;
}

FontLibrary& FontLibrary::shared() {
  static FontLibrary lib;
  return lib;
}

// The search runs once, even if it finds nothing. Each face comes from the first folder that has
// it, and either one stands in when the other is missing.
const FontFace* FontLibrary::face(bool bold) {
  // The texture worker draws the sign's text while the UI lays out its own.
  std::call_once(loaded_, [this] {
    for (auto& dir : searchFolders()) {
      if (!regular_) regular_ = FontFace::load(dir + "/DejaVuSans.ttf", 1);
      if (!bold_) bold_ = FontFace::load(dir + "/DejaVuSans-Bold.ttf", 2);
    }
  });
  if (bold && bold_) return bold_.get();
  return regular_ ? regular_.get() : bold_.get();
}

// ---- layout ---------------------------------------------------------------------

std::vector<uint32_t> decodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    // The lead byte's top bits tell how many bytes follow. For C3 A9, C3 >> 5 is 6, so one
    // follows: 3 shifted by 6 bits, joined with 0x29, gives U+00E9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      ++i;
    } else {
      cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
      bool ok = true;
      for (int k = 1; ok && k <= extra; ++k) {
        if (i + static_cast<size_t>(k) >= s.size()) {
          ok = false;
          break;
        }
        auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((cc & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (cc & 0x3F);
      }
      if (ok) {
        i += static_cast<size_t>(extra) + 1;
      } else {
        cp = 0xFFFD;
        // Only the lead byte is passed over, so a valid character right after a broken sequence is
        // still read.
        ++i;
      }
    }
    out.push_back(cp);
  }
  return out;
}

std::vector<uint8_t> rasterizeText(const FontFace& face, std::string_view text, int pixelHeight, int& w,
                                   int& h) {
  std::vector<uint32_t> cps = decodeUtf8(text);
  auto px = static_cast<float>(pixelHeight);
  float width = 0;
  for (size_t i = 0; i < cps.size(); ++i)
    width += face.advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, px);
  float asc = face.ascent(px), desc = face.descent(px);
  // The 2 extra pixels are a border of one on each side; the pen starts at 1 and the baseline is
  // moved down by 1 to match.
  w = static_cast<int>(std::ceil(width)) + 2;
  h = static_cast<int>(std::ceil(asc - desc)) + 2;
  std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 0);
  float scale = face.scaleFor(px);
  float x = 1;
  int baseline = static_cast<int>(std::round(asc)) + 1;
  for (size_t i = 0; i < cps.size(); ++i) {
    int x0, y0, x1, y1;
    auto cp = static_cast<int>(cps[i]);
    stbtt_GetCodepointBitmapBox(&face.info(), cp, scale, scale, &x0, &y0, &x1, &y1);
    int gw = x1 - x0, gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      std::vector<uint8_t> g(static_cast<size_t>(gw) * gh);
      stbtt_MakeCodepointBitmap(&face.info(), g.data(), gw, gh, gw, scale, scale, cp);
      int ox = static_cast<int>(std::round(x)) + x0, oy = baseline + y0;
      for (int yy = 0; yy < gh; ++yy)
        for (int xx = 0; xx < gw; ++xx) {
          int tx = ox + xx, ty = oy + yy;
          if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
          uint8_t& d = mask[static_cast<size_t>(ty) * w + tx];
          // The larger coverage wins, so that a glyph's empty corner does not erase a neighbour it
          // overlaps.
          d = std::max(d, g[static_cast<size_t>(yy) * gw + xx]);
        }
    }
    x += face.advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, px);
  }
  return mask;
}

namespace {

struct Line {
  size_t begin, end;  // code point range
  float width;
};

// Splits into lines no wider than maxW (when maxW > 0), breaking at spaces.
std::vector<Line> breakLines(const FontFace& face, const std::vector<uint32_t>& cps, float px, float maxW) {
  std::vector<Line> lines;
  size_t start = 0;
  // The end itself is allowed as a start, so that empty text gives one empty line and a final '\n'
  // adds one.
  while (start <= cps.size()) {
    float w = 0;
    size_t i = start, lastSpace = std::string::npos;
    float widthAtSpace = 0;
    bool broke = false;
    for (; i < cps.size(); ++i) {
      uint32_t c = cps[i];
      if (c == '\n') break;
      float adv = face.advance(c, i + 1 < cps.size() ? cps[i + 1] : 0, px);
      if (c == ' ') {
        lastSpace = i;
        widthAtSpace = w;
      }
      // With advances of 10 and maxW = 35, "ab cd" passes the width at 'c': the line ends before
      // the space with width 20 and the next starts at 'c'. A word with no space before it on its
      // line stays whole, even if too wide.
      if (maxW > 0 && w + adv > maxW && lastSpace != std::string::npos && lastSpace > start) {
        lines.push_back({start, lastSpace, widthAtSpace});
        start = lastSpace + 1;
        broke = true;
        break;
      }
      w += adv;
    }
    if (broke) continue;
    lines.push_back({start, i, w});
    if (i >= cps.size()) break;
    start = i + 1;  // past '\n'
  }
  return lines;
}

}  // namespace

TextLayout layoutText(const FontFace& face, GlyphAtlas& atlas, std::string_view text, int pixelHeight,
                      float boxW, float boxH, std::string_view align) {
  TextLayout out;
  std::vector<uint32_t> cps = decodeUtf8(text);
  int px = std::max(4, pixelHeight);
  std::vector<Line> lines;
  float lineH = 0;
  for (int attempt = 0;; ++attempt) {
    lines = breakLines(face, cps, static_cast<float>(px), boxW);
    lineH = std::ceil(face.ascent(static_cast<float>(px)) - face.descent(static_cast<float>(px)));
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    bool fits = (boxH <= 0 || lineH * static_cast<float>(lines.size()) <= boxH * 1.15f) &&
                (boxW <= 0 || widest <= boxW + 0.5f);
    // Stops at half the size asked for, or 4 pixels, even if the text still does not fit. From 20
    // the sizes tried are 18, 16, 14, 12 and 10.
    if (fits || px <= std::max(4, pixelHeight / 2) || attempt > 12) break;
    px = std::max(std::max(4, pixelHeight / 2), static_cast<int>(static_cast<float>(px) * 0.9f));
  }
  out.pixelHeight = px;
  out.lines = static_cast<int>(lines.size());
  float asc = std::round(face.ascent(static_cast<float>(px)));
  float blockH = lineH * static_cast<float>(lines.size());
  out.height = blockH;
  // Negative when the block is taller than the box, which then spills over equally above and
  // below.
  float top = boxH > 0 ? std::round((boxH - blockH) * 0.5f) : 0;
  uint32_t gen = atlas.generation();
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    out.width = std::max(out.width, l.width);
    float x = 0;
    // Any value other than "left" and "right" centres the line. With a boxW of 0, "right" ends the
    // line at x = 0 and centring puts its middle there.
    if (align == "right")
      x = boxW - l.width;
    else if (align != "left")
      x = (boxW - l.width) * 0.5f;
    x = std::round(x);
    float baseline = top + asc + lineH * static_cast<float>(li);
    for (size_t i = l.begin; i < l.end; ++i) {
      uint32_t c = cps[i];
      const GlyphSlot& g = atlas.glyph(face, c, px);
      if (atlas.generation() != gen) {
        // The atlas was cleared under us: lay out again with a fresh atlas.
        return layoutText(face, atlas, text, pixelHeight, boxW, boxH, align);
      }
      if (g.w > 0)
        out.glyphs.push_back(
            {g, std::round(x) + static_cast<float>(g.xoff), baseline + static_cast<float>(g.yoff)});
      // x keeps its fraction and only the drawn position is rounded, so rounding errors do not add
      // up along the line.
      x += face.advance(c, i + 1 < l.end ? cps[i + 1] : 0, static_cast<float>(px));
    }
  }
  return out;
}

}  // namespace sc

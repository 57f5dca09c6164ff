#pragma once
// TrueType text through stb_truetype: faces, a glyph atlas baked at the exact
// pixel size (crisp at any window size) and line layout.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace sc {

/// One loaded TrueType face.
class FontFace {
 public:
  /// Loads the face in `path`; null when the file is missing or not a font.
  static std::unique_ptr<FontFace> load(const std::string& path, int id);
  ~FontFace();
  int id() const { return id_; }
  /// Scale from font units to pixels for a line of `pixelHeight` pixels.
  float scaleFor(float pixelHeight) const;
  /// Ascent and descent (negative) in pixels at `pixelHeight`.
  float ascent(float pixelHeight) const;
  float descent(float pixelHeight) const;
  /// Advance of `cp` in pixels, plus kerning toward `next` (0: none).
  float advance(uint32_t cp, uint32_t next, float pixelHeight) const;
  const stbtt_fontinfo& info() const { return *info_; }

 private:
  FontFace() = default;
  std::vector<unsigned char> data_;
  std::unique_ptr<stbtt_fontinfo> info_;
  int id_ = 0;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

/// Where a baked glyph sits in the atlas, with its placement relative to the pen.
struct GlyphSlot {
  int x = 0, y = 0, w = 0, h = 0;  // atlas pixels
  int xoff = 0, yoff = 0;          // from the pen on the baseline, y down
};

/// A single-channel atlas of baked glyphs; cleared whole when it runs full.
class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;
  GlyphAtlas();
  /// The slot of `cp` of `face` at `pixelHeight` (whole pixels), baking it when new.
  const GlyphSlot& glyph(const FontFace& face, uint32_t cp, int pixelHeight);
  const uint8_t* pixels() const { return pixels_.data(); }
  /// Rows changed since the last call (y0 inclusive, y1 exclusive); empty when none.
  bool takeDirtyRows(int& y0, int& y1);
  /// Grows each time the atlas was cleared; glyph slots from before are stale.
  uint32_t generation() const { return generation_; }
  /// Number of glyphs held.
  size_t glyphCount() const { return slots_.size(); }
  void clear();

 private:
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, GlyphSlot> slots_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  int dirty0_ = kSize, dirty1_ = 0;
  uint32_t generation_ = 0;
};

/// The two faces of the game: DejaVu Sans and DejaVu Sans Bold.
class FontLibrary {
 public:
  /// The process-wide library; faces load on first use.
  static FontLibrary& shared();
  /// The regular or bold face; null when no font file was found.
  const FontFace* face(bool bold);
  GlyphAtlas& atlas() { return atlas_; }
  /// Folders searched for the font files, in order (only SANTA_FONT_DIR when that is set).
  static std::vector<std::string> searchFolders();

 private:
  std::once_flag loaded_;
  std::unique_ptr<FontFace> regular_, bold_;
  GlyphAtlas atlas_;
};

/// One glyph of laid-out text: its atlas slot and the top-left pixel position.
struct PlacedGlyph {
  GlyphSlot slot;
  float x = 0, y = 0;  // top-left, pixels from the text box's top-left, y down
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  float width = 0, height = 0;  // of the laid-out block
  int pixelHeight = 0;          // the size used (may be below the one asked for)
  int lines = 0;
};

/// Coverage mask (0..255, rows top to bottom) of `text` on one line at
/// `pixelHeight`; `w` and `h` receive its size.
std::vector<uint8_t> rasterizeText(const FontFace& face, std::string_view text, int pixelHeight, int& w,
                                   int& h);

/// Decodes UTF-8 into code points; bad bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view s);

/// Lays `text` out in a box of `boxW` x `boxH` pixels at `pixelHeight`:
/// lines break at '\n' and between words that would pass the box width;
/// the size shrinks (down to half) while the block does not fit. `align` is
/// "left", "center" or "right"; the block is centred vertically.
TextLayout layoutText(const FontFace& face, GlyphAtlas& atlas, std::string_view text, int pixelHeight,
                      float boxW, float boxH, std::string_view align);

}  // namespace sc

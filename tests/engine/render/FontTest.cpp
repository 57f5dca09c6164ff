/*
 * Checks the way from text to placed glyphs: UTF-8 is decoded to code points, then laid out in a
 * box with wrapping, alignment and shrinking, while glyph images are kept in an atlas. The layout
 * tests need an installed font face and are skipped without it. Their expectations are mostly
 * relative to measured widths, so they do not depend on exact glyph metrics.
 */
#include "engine/render/Font.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace sc {
namespace {

TEST(Utf8, DecodesAndReplacesBadBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> cps;
  } cases[] = {
      {"AB", {'A', 'B'}},
      {"\xC3\xA9", {0xE9}},             // é
      {"\xE2\x82\xAC", {0x20AC}},       // €
      {"\xF0\x9F\x8E\x85", {0x1F385}},  // Father Christmas
      {"\xFF"
       "A",
       {0xFFFD, 'A'}},                 // not a lead byte
      {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short
      {"\xC3"
       "A",
       {0xFFFD, 'A'}},  // continuation missing
  };
  for (auto& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.cps) << c.text;
}

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    face = FontLibrary::shared().face(false);
    if (!face) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  const FontFace* face = nullptr;
  // A new atlas for each test, as the fixture is built anew, so glyph counts and generations do
  // not carry over.
  GlyphAtlas atlas;
};

TEST_F(LayoutTest, LongTextWrapsAtSpacesInsideTheBox) {
  // A box of 0 by 0 sets no limits, which gives the natural one-line width that the next call
  // takes 60% of.
  TextLayout one = layoutText(*face, atlas, "OLIVIA IS CALLING YOU", 28, 0, 0, "left");
  EXPECT_EQ(one.lines, 1);
  TextLayout wrapped = layoutText(*face, atlas, "OLIVIA IS CALLING YOU", 28, one.width * 0.6f, 200, "left");
  EXPECT_GE(wrapped.lines, 2);
  EXPECT_EQ(wrapped.pixelHeight, 28);
  for (auto& g : wrapped.glyphs) EXPECT_LE(g.x + static_cast<float>(g.slot.w), one.width * 0.6f + 2);
}

TEST_F(LayoutTest, AlignmentPlacesTheLineInTheBox) {
  const float box = 400;
  auto leftmost = [](const TextLayout& l) {
    float x = 1e9f;
    for (auto& g : l.glyphs) x = std::min(x, g.x);
    return x;
  };
  TextLayout left = layoutText(*face, atlas, "COINS", 24, box, 40, "left");
  TextLayout centre = layoutText(*face, atlas, "COINS", 24, box, 40, "center");
  TextLayout right = layoutText(*face, atlas, "COINS", 24, box, 40, "right");
  EXPECT_LT(leftmost(left), 4);
  EXPECT_NEAR(leftmost(centre), (box - centre.width) / 2, 3);
  EXPECT_NEAR(leftmost(right), box - right.width, 3);
}

TEST_F(LayoutTest, TextTooTallForItsBoxShrinksButNotBelowHalf) {
  TextLayout fits = layoutText(*face, atlas, "1000", 40, 300, 60, "center");
  EXPECT_EQ(fits.pixelHeight, 40);
  // Three lines at 40 pixels cannot fit a height of 60, so the size drops, but no lower than 40 /
  // 2 = 20.
  TextLayout squeezed = layoutText(*face, atlas, "ONE\nTWO\nTHREE", 40, 300, 60, "center");
  EXPECT_LT(squeezed.pixelHeight, 40);
  EXPECT_GE(squeezed.pixelHeight, 20);
}

TEST_F(LayoutTest, GlyphsAreBakedOncePerSizeAndTheFullAtlasStartsOver) {
  layoutText(*face, atlas, "SANTA", 30, 0, 0, "left");
  size_t glyphs = atlas.glyphCount();
  layoutText(*face, atlas, "SANTA", 30, 0, 0, "left");
  EXPECT_EQ(atlas.glyphCount(), glyphs);
  layoutText(*face, atlas, "SANTA", 31, 0, 0, "left");
  EXPECT_GT(atlas.glyphCount(), glyphs);
  // Large sizes fill the atlas; it is cleared and the layout stays whole.
  uint32_t gen = atlas.generation();
  std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  TextLayout last;
  // Each new size bakes its own set of glyphs; the loop stops as soon as the generation changes,
  // or at 400 if it never does.
  for (int px = 100; px < 400 && atlas.generation() == gen; px += 20)
    last = layoutText(*face, atlas, alphabet, px, 0, 0, "left");
  EXPECT_GT(atlas.generation(), gen);
  TextLayout after = layoutText(*face, atlas, alphabet, 120, 0, 0, "left");
  EXPECT_EQ(after.glyphs.size(), alphabet.size());
}

}  // namespace
}  // namespace sc

#include "engine/render/ProceduralTextures.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/render/Font.hpp"

namespace sc {
namespace {

// Distinct colours among a sample of pixels: a plain fill has one.
size_t distinctColours(const RgbaImage& img) {
  std::set<uint32_t> seen;
  for (int y = 0; y < img.height; y += std::max(1, img.height / 32))
    for (int x = 0; x < img.width; x += std::max(1, img.width / 32)) {
      const uint8_t* p = img.at(x, y);
      seen.insert(static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    }
  return seen.size();
}

TEST(ProceduralTextures, EveryGeneratorDrawsAPicture) {
  for (const std::string& name : textureGenerators()) {
    bool known = false;
    RgbaImage img = makeTexture(name, 0, &known);
    EXPECT_TRUE(known) << name;
    ASSERT_GT(img.width, 0) << name;
    ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4) << name;
    if (name != "white") {
      EXPECT_GT(distinctColours(img), 1u) << name << " is a plain fill";
    }
  }
}

TEST(ProceduralTextures, UnknownNamesGiveAPlainPictureAndSaySo) {
  bool known = true;
  RgbaImage img = makeTexture("no-such-picture", 0, &known);
  EXPECT_FALSE(known);
  EXPECT_GT(img.width, 0);
  EXPECT_EQ(distinctColours(img), 1u);
}

TEST(ProceduralTextures, IconsAreWhiteOnClearAndDoNotRepeat) {
  // Tinting by a Picture's colour needs white shapes; edges must not bleed.
  for (const char* name : {"star", "play", "lock", "circle", "pause"}) {
    RgbaImage img = makeTexture(name);
    EXPECT_FALSE(img.wrap) << name;
    EXPECT_EQ(img.at(0, 0)[3], 0) << name << ": corner not clear";
    size_t white = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4)
      if (img.rgba[i] == 255 && img.rgba[i + 1] == 255 && img.rgba[i + 2] == 255 && img.rgba[i + 3] == 255)
        ++white;
    EXPECT_GT(white, img.rgba.size() / 4 / 10) << name << ": too little solid white";
  }
}

TEST(ProceduralTextures, SurfacesTileAndAskedSizesAreKept) {
  for (const char* name : {"snow", "road", "wall", "roof", "background", "sign"}) {
    RgbaImage img = makeTexture(name, 64);
    EXPECT_TRUE(img.wrap) << name;
    EXPECT_EQ(img.width, 64) << name;
  }
  RgbaImage sign = makeTexture("sign");
  EXPECT_EQ(sign.width, 4 * sign.height);  // a long board for the scrolling greeting
}

// Mean grey of the pixels in columns [x0, x1) (0..255).
double meanGrey(const RgbaImage& img, int x0, int x1) {
  double sum = 0;
  long n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = x0; x < x1; ++x, ++n) sum += (img.at(x, y)[0] + img.at(x, y)[1] + img.at(x, y)[2]) / 3.0;
  return sum / static_cast<double>(std::max(1L, n));
}

TEST(ProceduralTextures, FullScreenAndLargePicturesAreNeitherStretchedNorBlurred) {
  // The splash and loading backgrounds fill 16:9 screens: drawn at 16:9, their moon stays round.
  RgbaImage bg = makeTexture("background");
  EXPECT_NEAR(static_cast<double>(bg.width) / bg.height, 16.0 / 9.0, 0.01);
  // The splash's app picture and the loading screens' gift are shown at 150-240 pixels.
  for (const char* name : {"appicon", "gift"}) EXPECT_GE(makeTexture(name).width, 240) << name;
}

TEST(ProceduralTextures, TheCrossingSurfaceMatchesTheRoadBetweenItsKerbs) {
  // A crossing square drawn in another grey stood out as a hard-edged patch.
  RgbaImage road = makeTexture("road"), crossing = makeTexture("asphalt");
  ASSERT_EQ(road.width, crossing.width);
  double lane = meanGrey(road, road.width / 8, road.width * 3 / 8);
  EXPECT_NEAR(meanGrey(crossing, 0, crossing.width), lane, 3);
}

TEST(ProceduralTextures, ChildrenPicturesDifferAndNeedANumber) {
  RgbaImage a = makeTexture("kid0"), b = makeTexture("kid1");
  EXPECT_NE(a.rgba, b.rgba);
  EXPECT_EQ(makeTexture("kid1").rgba, b.rgba);  // the same child each time
  bool known = true;
  makeTexture("kidnapper", 0, &known);
  EXPECT_FALSE(known);
}

TEST(ProceduralTextures, TheSignCarriesItsGreeting) {
  if (!FontLibrary::shared().face(true)) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
  // The letters are light on the dark board: many near-white pixels along the middle.
  RgbaImage img = makeTexture("sign");
  int light = 0;
  int y = img.height / 2;
  for (int x = 0; x < img.width; ++x) {
    const uint8_t* p = img.at(x, y);
    if (p[0] > 220 && p[1] > 200 && p[2] > 150) ++light;
  }
  EXPECT_GT(light, img.width / 20);
}

TEST(ProceduralTextures, EachMipLevelAveragesTwoByTwoPixelsDownToOne) {
  RgbaImage img;
  img.width = 4;
  img.height = 2;
  img.wrap = false;
  // Left half black, right half white with half alpha; one odd red pixel.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t v = x < 2 ? 0 : 255;
      img.rgba.resize(32);
      uint8_t* p = img.at(x, y);
      p[0] = p[1] = p[2] = v;
      p[3] = x < 2 ? 255 : 128;
    }
  img.at(0, 0)[0] = 255;
  RgbaImage half = halfSize(img);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  EXPECT_FALSE(half.wrap);
  EXPECT_EQ(half.at(0, 0)[0], 64) << "one red pixel in four";
  EXPECT_EQ(half.at(0, 0)[1], 0);
  EXPECT_EQ(half.at(1, 0)[0], 255);
  EXPECT_EQ(half.at(1, 0)[3], 128);
  RgbaImage last = halfSize(half);
  ASSERT_EQ(last.width, 1);
  ASSERT_EQ(last.height, 1) << "an edge of 1 stays 1";
  EXPECT_EQ(last.at(0, 0)[3], 192);
  // An odd edge: the last column counts twice instead of reading past the picture.
  RgbaImage odd;
  odd.width = 3;
  odd.height = 1;
  odd.rgba = {0, 0, 0, 255, 0, 0, 0, 255, 200, 200, 200, 255};
  RgbaImage o = halfSize(odd);
  ASSERT_EQ(o.width, 1);
  EXPECT_EQ(o.at(0, 0)[0], 0);
}

}  // namespace
}  // namespace sc

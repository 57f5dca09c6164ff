// The renderer on a real GL context (Mesa's software renderer under a private
// Xvfb display): shaders build for OpenGL 3.3 core and OpenGL ES 3.0, and
// what a camera sees ends up in the captured frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/WorldPass.hpp"
#include "engine/render/XvfbDisplay.hpp"
#include "engine/window/GlScreen.hpp"
#include "engine/window/SdlWindow.hpp"
#include "platform/LightSource.hpp"
#include "platform/MeshView.hpp"
#include "platform/Services.hpp"
#include "platform/SkinnedFigure.hpp"
#include "platform/TextLabel.hpp"
#include "platform/ViewCamera.hpp"

namespace sc {
namespace {

struct Rgb {
  int r, g, b;
};

class GlRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    xvfb = new test::XvfbDisplay();
    if (xvfb->ok()) xvfb->useInThisProcess();
  }
  static void TearDownTestSuite() {
    delete xvfb;
    xvfb = nullptr;
  }
  void SetUp() override {
    if (!xvfb->ok()) GTEST_SKIP() << "Xvfb is not available";
    services().time = &rt;
    services().scenes = &rt;
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
    services() = ServiceTable{};
  }
  void open(bool gles = false) {
    WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.gles = gles;
    o.vsync = false;
    std::string error;
    window = SdlWindow::open(o, error);
    ASSERT_TRUE(window) << error;
    renderer = std::make_unique<Renderer>(rt, window->gles());
    renderer->setSize(window->drawableWidth(), window->drawableHeight());
  }
  void load(const std::string& json) {
    rt.loadFromText("Gl", json);
    renderer->sceneLoaded(*rt.scene());
  }
  RgbImage draw() {
    renderer->draw();
    return readFrameBuffer(window->drawableWidth(), window->drawableHeight());
  }
  static Rgb at(const RgbImage& img, int x, int y) {
    const uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
    return {p[0], p[1], p[2]};
  }

  static test::XvfbDisplay* xvfb;
  Runtime rt{"/nonexistent"};
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<Renderer> renderer;
};
test::XvfbDisplay* GlRenderTest::xvfb = nullptr;

const char* kBoxes = R"({"assets": {"materials": {
    "Red": {"color": [1, 0, 0], "emissive": true}, "Green": {"color": [0, 1, 0], "emissive": true}}},
  "objects": [
  {"name": "Camera", "components": [{"type": "ViewCamera", "fieldOfView": 60}]},
  {"name": "Ahead", "position": [0, 0, 5], "components": [{"type": "MeshView", "shape": "box", "material": "Red"}]},
  {"name": "Behind", "position": [0, 0, -5], "components": [{"type": "MeshView", "shape": "box", "material": "Green"}]},
  {"name": "Right", "position": [3, 0, 5], "components": [{"type": "MeshView", "shape": "sphere", "material": "Green"}]},
  {"name": "Figure", "position": [0, 2, 5], "components": [{"type": "SkinnedFigure"}],
   "children": [{"name": "Body", "components": [{"type": "MeshView", "shape": "cylinder", "material": "Red"}]}]},
  {"name": "Badge", "components": [{"type": "UiRect", "anchor": [0, 1], "offset": [20, -20], "size": [40, 40]},
                                   {"type": "Picture", "color": [0, 0, 1, 1]}]}
]})";

TEST_F(GlRenderTest, TheCameraSeesWhatIsAheadAndCullsWhatIsBehind) {
  open();
  load(kBoxes);
  RgbImage img = draw();
  ASSERT_EQ(img.width, 320);
  Rgb centre = at(img, 160, 120);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 60);
  // +x is to the right on the screen: 3 units across at 5 away, 60 degrees high, 4:3.
  Rgb right = at(img, static_cast<int>(160 + 3.0 / (5 * std::tan(30 * 3.14159 / 180) * 4 / 3) * 160), 120);
  EXPECT_GT(right.g, 150) << "the sphere at +x";
  const auto& s = renderer->world().stats();
  EXPECT_EQ(s.meshes, 4u);
  EXPECT_EQ(s.drawn, 3u) << "the box behind the camera is culled";
  // The UI picture sits at the top-left corner (40 reference pixels are 10 here):
  // the capture's first row is the top.
  Rgb badge = at(img, 5, 5);
  EXPECT_GT(badge.b, 200);
  EXPECT_LT(badge.r, 50);
  Rgb sky = at(img, 20, 220);
  EXPECT_LT(sky.b, 120);
}

// The view drawn smaller off screen and scaled up: the same things in the same places, with
// the UI still at full resolution (exactly half size takes the nearest texel, other sizes filter).
TEST_F(GlRenderTest, AViewDrawnSmallerIsScaledUpOverTheWholeWindow) {
  for (bool gles : {false, true}) {
    for (float scale : {0.5f, 0.75f}) {
      SCOPED_TRACE(testing::Message() << (gles ? "ES" : "core") << " at " << scale);
      renderer.reset();
      window.reset();
      open(gles);
      load(kBoxes);
      renderer->world().setScale(scale);
      RgbImage img = draw();
      ASSERT_EQ(img.width, 320);
      EXPECT_GT(at(img, 160, 120).r, 200);
      EXPECT_GT(at(img, 319, 239).b, 10) << "the sky reaches the far corner";
      Rgb right =
          at(img, static_cast<int>(160 + 3.0 / (5 * std::tan(30 * 3.14159 / 180) * 4 / 3) * 160), 120);
      EXPECT_GT(right.g, 150);
      EXPECT_GT(at(img, 5, 5).b, 200) << "the UI over the view";
    }
  }
}

TEST_F(GlRenderTest, ADisabledFigureVanishesWhileItsObjectStays) {
  open();
  load(kBoxes);
  // Two units up at five units away, with 60 degrees over 240 pixels.
  int y = static_cast<int>(120 - 2.0 / (5 * std::tan(30 * 3.14159 / 180)) * 120);
  EXPECT_GT(at(draw(), 160, y).r, 200);
  rt.findPath("/Figure")->find<SkinnedFigure>()->setEnabled(false);
  EXPECT_LT(at(draw(), 160, y).r, 100);
}

TEST_F(GlRenderTest, TransparentSurfacesBlendFromBackToFront) {
  open();
  load(R"({"assets": {"materials": {
      "Red": {"color": [1, 0, 0, 0.6], "emissive": true}, "Blue": {"color": [0, 0, 1, 0.6], "emissive": true}}},
    "objects": [{"name": "Camera", "components": [{"type": "ViewCamera"}]},
      {"name": "Near", "position": [0, 0, 3], "rotation": [-90, 0, 0],
       "components": [{"type": "MeshView", "shape": "plane", "size": [4, 1, 4], "material": "Red"}]},
      {"name": "Far", "position": [0, 0, 6], "rotation": [-90, 0, 0],
       "components": [{"type": "MeshView", "shape": "plane", "size": [8, 1, 8], "material": "Blue"}]}]})");
  Rgb c = at(draw(), 160, 120);
  EXPECT_GT(c.r, c.b + 40) << "the near red plane is drawn last, over the blue one";
  EXPECT_GT(c.b, 30);
}

// What stands between the camera and the point it keeps in sight is drawn see-through (its cart is
// not), and an overlay mesh is drawn over the wall in front of it.
TEST_F(GlRenderTest, WhatStandsBeforeTheFollowedCartIsSeenThroughAndTheGuideOverTheWall) {
  open();
  load(R"({"assets": {"materials": {
      "Red": {"color": [1, 0, 0], "emissive": true}, "Green": {"color": [0, 1, 0], "emissive": true},
      "Grey": {"color": [0.4, 0.4, 0.4], "emissive": true},
      "Guide": {"color": [0, 0, 1], "emissive": true, "overlay": true}}},
    "objects": [{"name": "Camera", "components": [{"type": "ViewCamera"}]},
      {"name": "Cart", "position": [0, 0, 8], "components": [{"type": "MeshView", "shape": "box", "material": "Red"}]},
      {"name": "Tree", "position": [0, 0, 4], "components": [{"type": "MeshView", "shape": "sphere", "size": [2, 2, 2], "material": "Green"}]},
      {"name": "Wall", "position": [2.5, 0, 5], "components": [{"type": "MeshView", "shape": "box", "size": [2, 3, 0.5], "material": "Grey"}]},
      {"name": "Guide", "position": [2.5, 0, 9], "components": [{"type": "MeshView", "shape": "box", "material": "Guide"}]}]})");
  ViewCamera* lens = rt.findPath("/Camera")->find<ViewCamera>();
  const int guideX = static_cast<int>(160 + 2.5 / (9 * std::tan(30 * 3.14159 / 180) * 4 / 3) * 160);
  Rgb tree = at(draw(), 160, 120), guide = at(draw(), guideX, 120);
  EXPECT_GT(tree.g, 200);
  EXPECT_LT(tree.r, 40) << "nothing kept in sight: the tree hides the cart";
  EXPECT_GT(guide.b, 200) << "the overlay is drawn over the wall before it";
  lens->sightTo = {0, 0, 8};
  lens->sightReach = 1;
  lens->sightSubject = rt.findPath("/Cart");
  Rgb seen = at(draw(), 160, 120);
  EXPECT_GT(seen.r, 120) << "the cart shows through the tree";
  EXPECT_GT(seen.g, 20) << "the tree is still there, see-through";
  lens->sightSubject = rt.findPath("/Tree");
  EXPECT_GT(at(draw(), 160, 120).g, 200) << "the followed object itself never turns see-through";
}

TEST_F(GlRenderTest, PointLightsLightTheirSurroundingsOnlyWhileOn) {
  open();
  load(R"({"assets": {"materials": {"Grey": {"color": [0.5, 0.5, 0.5]}}},
    "objects": [{"name": "Camera", "position": [0, 3, 0], "rotation": [90, 0, 0], "components": [{"type": "ViewCamera"}]},
      {"name": "Ground", "components": [{"type": "MeshView", "shape": "plane", "size": [40, 1, 40], "material": "Grey"}]},
      {"name": "Lamp", "position": [0, 1, 0], "components": [{"type": "LightSource", "color": [1, 0.8, 0.5],
                                                              "intensity": 2, "range": 6}]}]})");
  Rgb lit = at(draw(), 160, 120);
  rt.findPath("/Lamp")->find<LightSource>()->setEnabled(false);
  Rgb dark = at(draw(), 160, 120);
  EXPECT_GT(lit.r, dark.r + 40);
  EXPECT_EQ(renderer->world().stats().lights, 0u);
}

// From the third frame the still ground and lamp are merged and the lamp's light is baked into
// the vertices: the picture stays as it was when the lamp was lit per pixel.
TEST_F(GlRenderTest, AStillLampBakedIntoTheMergedGroundLooksAsItDidPerPixel) {
  for (bool gles : {false, true}) {
    SCOPED_TRACE(gles ? "ES" : "core");
    renderer.reset();
    window.reset();
    open(gles);
    renderer->world().setMergeStill(true);
    // A street lamp as the town has them (range 15, 4 units up), seen from 30 units above.
    load(R"({"assets": {"materials": {"Grey": {"color": [0.5, 0.5, 0.5]}}},
      "objects": [{"name": "Camera", "position": [0, 30, 0], "rotation": [90, 0, 0], "components": [{"type": "ViewCamera"}]},
        {"name": "Ground", "components": [{"type": "MeshView", "shape": "plane", "size": [200, 1, 200], "material": "Grey"}]},
        {"name": "Lamp", "position": [3, 4, 2], "components": [{"type": "LightSource", "color": [1, 0.82, 0.55],
                                                                "intensity": 1.3, "range": 15}]}]})");
    RgbImage perPixel = draw();
    EXPECT_EQ(renderer->world().stats().merged, 0u);
    draw();
    RgbImage baked = draw();
    EXPECT_GT(renderer->world().stats().merged, 0u);
    EXPECT_EQ(renderer->world().stats().lights, 0u) << "no pixel pays for the still lamp";
    double sum = 0;
    int samples = 0;
    for (int y = 4; y < 240; y += 8)
      for (int x = 4; x < 320; x += 8) {
        Rgb a = at(perPixel, x, y), b = at(baked, x, y);
        sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        samples += 3;
      }
    EXPECT_LT(sum / samples, 4.0) << "mean difference per channel, per-vertex light against per-pixel";
    // The pool's brightest part is no more than a sixth dimmer than lit per pixel.
    int brightestA = 0, brightestB = 0;
    for (int y = 0; y < 240; y += 2)
      for (int x = 0; x < 320; x += 2) {
        brightestA = std::max(brightestA, at(perPixel, x, y).r);
        brightestB = std::max(brightestB, at(baked, x, y).r);
      }
    EXPECT_GT(brightestB * 6, brightestA * 5);
    Rgb pool = at(baked, 160, 120), far = at(baked, 2, 2);
    EXPECT_GT(pool.r, far.r + 40) << "the lamp's pool is there";
  }
}

// A merged object that moves leaves the merged meshes: it is drawn where it is now, and the
// light on it moves with it.
TEST_F(GlRenderTest, AMergedObjectThatMovesIsDrawnWhereItIsNowAndNotWhereItWas) {
  open();
  renderer->world().setMergeStill(true);
  load(R"({"assets": {"materials": {"Red": {"color": [1, 0, 0], "emissive": true}}},
    "objects": [{"name": "Camera", "components": [{"type": "ViewCamera", "fieldOfView": 60}]},
      {"name": "Box", "position": [0, 0, 5], "components": [{"type": "MeshView", "shape": "box", "material": "Red"},
                                                            {"type": "LightSource", "range": 4}]}]})");
  for (int i = 0; i < 3; ++i) draw();
  ASSERT_GT(renderer->world().stats().merged, 0u);
  ASSERT_GT(at(draw(), 160, 120).r, 200);
  rt.findPath("/Box")->transform().setLocalPosition({2.5f, 0, 5});
  RgbImage moved = draw();
  EXPECT_LT(at(moved, 160, 120).r, 100) << "nothing left where it was";
  EXPECT_GT(at(moved, static_cast<int>(160 + 2.5 / (5 * std::tan(30 * 3.14159 / 180) * 4 / 3) * 160), 120).r,
            200);
  EXPECT_EQ(renderer->world().stats().merged, 0u);
  EXPECT_EQ(renderer->world().stats().lights, 1u) << "its light moves with it, per pixel";
  EXPECT_EQ(renderer->world().town().bakes(), 2);
}

TEST_F(GlRenderTest, TextureOffsetsScrollTheSurface) {
  open();
  load(R"({"assets": {"textures": {"sign": {"generator": "sign"}},
                      "materials": {"Sign": {"texture": "sign", "emissive": true}}},
    "objects": [{"name": "Camera", "components": [{"type": "ViewCamera"}]},
      {"name": "Board", "position": [0, 0, 2], "rotation": [-90, 0, 0],
       "components": [{"type": "MeshView", "shape": "plane", "size": [3, 1, 1], "material": "Sign"}]}]})");
  RgbImage before = draw();
  rt.findPath("/Board")->find<MeshView>()->ownMaterial()->setMainTextureOffset({0.37f, 0});
  RgbImage after = draw();
  int changed = 0;
  for (int x = 60; x < 260; ++x) {
    Rgb a = at(before, x, 120), b = at(after, x, 120);
    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
  }
  EXPECT_GT(changed, 40);
}

// Before the view needs them, every programme is drawn once in every state it is drawn in, a
// few a frame, into nothing: no frame on the way shows a pixel of it.
// A detail texture, which no mesh had before, brings its programmes into the priming then.
TEST_F(GlRenderTest, PrimingTheProgrammesLeavesEveryFrameAsItWas) {
  open();
  load(R"({"assets": {"textures": {"snow": {"generator": "snow"}, "wood": {"generator": "wood"}},
      "materials": {"Grey": {"color": [0.5, 0.5, 0.5]},
      "Glass": {"color": [0, 0, 1, 0.5], "emissive": true},
      "Grain": {"texture": "wood", "textures": {"_DetailTex": "snow"}}}},
    "objects": [{"name": "Camera", "position": [0, 3, -4], "rotation": [30, 0, 0],
                 "components": [{"type": "ViewCamera"}]},
      {"name": "Ground", "components": [{"type": "MeshView", "shape": "plane", "size": [40, 1, 40], "material": "Grey"}]},
      {"name": "Pane", "position": [0, 1, 2], "rotation": [-90, 0, 0],
       "components": [{"type": "MeshView", "shape": "plane", "size": [2, 1, 2], "material": "Glass"}]},
      {"name": "Crate", "position": [-1, 0.5, 1], "active": false,
       "components": [{"type": "MeshView", "shape": "box", "size": [1, 1, 1], "material": "Grain"}]},
      {"name": "Lamp", "position": [1, 1, 1], "components": [{"type": "LightSource", "range": 5}]}]})");
  auto primeAll = [&](const RgbImage& before) {
    int frames = 0;
    for (; !renderer->world().primed() && frames < 200; ++frames) {
      renderer->world().warmUp();
      ASSERT_EQ(draw().rgb, before.rgb) << "frame " << frames << " of the priming";
    }
    EXPECT_TRUE(renderer->world().primed()) << "still priming after " << frames << " frames";
    EXPECT_EQ(draw().rgb, before.rgb);
  };
  primeAll(draw());
  rt.findPath("/Crate")->show();
  const RgbImage withCrate = draw();
  EXPECT_FALSE(renderer->world().primed()) << "the detail programmes are still to prime";
  primeAll(withCrate);
}

// The lit programme takes as many lights as reach a surface, each in its own colour.
TEST_F(GlRenderTest, EveryLightThatReachesASurfaceLightsIt) {
  open();
  load(R"({"assets": {"materials": {"Grey": {"color": [0.5, 0.5, 0.5]}}},
    "objects": [{"name": "Camera", "position": [0, 8, 0], "rotation": [90, 0, 0], "components": [{"type": "ViewCamera"}]},
      {"name": "Ground", "components": [{"type": "MeshView", "shape": "plane", "size": [40, 1, 40], "material": "Grey"}]},
      {"name": "Red", "position": [-3, 0.5, 0], "components": [{"type": "LightSource", "color": [1, 0, 0], "intensity": 3, "range": 2}]},
      {"name": "Green", "position": [0, 0.5, 0], "components": [{"type": "LightSource", "color": [0, 1, 0], "intensity": 3, "range": 2}]},
      {"name": "Blue", "position": [3, 0.5, 0], "components": [{"type": "LightSource", "color": [0, 0, 1], "intensity": 3, "range": 2}]}]})");
  const RgbImage img = draw();
  EXPECT_EQ(renderer->world().stats().lights, 3u);
  std::vector<Rgb> under;
  // A row beside the lights, where their glows do not reach but their pools do.
  for (int x = 0; x < 320; x += 4) under.push_back(at(img, x, 140));
  // Somewhere along the row one channel (0 red, 1 green, 2 blue) stands well over the other two.
  auto pool = [&](int k) {
    return std::any_of(under.begin(), under.end(), [k](Rgb p) {
      const int c[3] = {p.r, p.g, p.b};
      return c[k] > c[(k + 1) % 3] + 40 && c[k] > c[(k + 2) % 3] + 40;
    });
  };
  EXPECT_TRUE(pool(0)) << "a red pool";
  EXPECT_TRUE(pool(1)) << "a green pool";
  EXPECT_TRUE(pool(2)) << "a blue pool";
}

// The UI's quads are gathered and drawn at the end of the pass, the new glyphs uploaded first:
// a text never shown before shows in its first frame, in order between the pictures around it.
TEST_F(GlRenderTest, ANewTextShowsInItsFirstFrameBetweenThePicturesAroundIt) {
  open();
  load(R"({"objects": [
      {"name": "Panel", "components": [{"type": "UiRect", "size": [1280, 720]}, {"type": "Picture", "color": [0, 0, 1, 1]}]},
      {"name": "Label", "components": [{"type": "UiRect", "size": [1200, 400]},
                                       {"type": "TextLabel", "text": "MMMM", "size": 200, "color": [1, 1, 1, 1]}]},
      {"name": "Badge", "components": [{"type": "UiRect", "size": [80, 80]}, {"type": "Picture", "color": [1, 0, 0, 1]}]}
  ]})");
  auto white = [](const RgbImage& img) {
    int n = 0;
    for (int y = 90; y < 150; ++y)
      for (int x = 20; x < 300; ++x) {
        Rgb p = at(img, x, y);
        n += p.r > 200 && p.g > 200;
      }
    return n;
  };
  RgbImage first = draw();
  EXPECT_GT(white(first), 150) << "the text over the panel";
  Rgb badge = at(first, 160, 120);
  EXPECT_GT(badge.r, 200) << "the badge over the text";
  EXPECT_LT(badge.b, 60);
  EXPECT_GT(at(first, 5, 40).b, 200) << "the panel";
  rt.findPath("/Label")->find<TextLabel>()->text = "QWQW";
  RgbImage second = draw();
  int changed = 0;
  for (int y = 90; y < 150; ++y)
    for (int x = 20; x < 300; ++x) changed += at(first, x, y).r != at(second, x, y).r;
  EXPECT_GT(changed, 100) << "the new letters in the frame that first shows them";
  EXPECT_GT(white(second), 150);
}

TEST_F(GlRenderTest, EveryShaderBuildsForOpenGlEs) {
  open(/*gles=*/true);
  ASSERT_TRUE(window->gles());
  // The renderer built its programmes; the rest build one per frame.
  for (int i = 0; i < 32; ++i) renderer->frameEnd();
  load(kBoxes);
  EXPECT_GT(at(draw(), 160, 120).r, 200);
}

TEST_F(GlRenderTest, EveryMeshProgrammeBuildsForOpenGlCore) {
  open();
  ASSERT_FALSE(window->gles());
  load(kBoxes);
  for (int i = 0; i < 32; ++i) EXPECT_NO_THROW(renderer->frameEnd());
}

}  // namespace
}  // namespace sc

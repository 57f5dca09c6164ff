/*
 * Gives GL tests a 320 by 240 window and reads back what was drawn in it. One virtual display
 * serves a whole test suite, while the runtime, window and renderer are made per test. A test
 * calls open() first, then load(), then draw(), since load() and draw() use the renderer that
 * open() creates.
 */
#pragma once
// The renderer on a real GL context (Mesa's software renderer under a private
// Xvfb display), shared by the GL tests: a window, a renderer and a scene from text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/XvfbDisplay.hpp"
#include "engine/window/GlScreen.hpp"
#include "engine/window/SdlWindow.hpp"
#include "platform/Services.hpp"

namespace sc {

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
    // The renderer goes before the window it draws to, and the services are emptied while rt still
    // exists.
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
    // Rows are stored one after another at three bytes a pixel: in a picture 320 wide, x = 10, y =
    // 2 starts at byte (2 * 320 + 10) * 3 = 1950.
    const uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
    return {p[0], p[1], p[2]};
  }

  static test::XvfbDisplay* xvfb;
  Runtime rt{"/nonexistent"};
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<Renderer> renderer;
};
inline test::XvfbDisplay* GlRenderTest::xvfb = nullptr;

}  // namespace sc

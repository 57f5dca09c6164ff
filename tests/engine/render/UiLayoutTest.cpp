// Placement of UI elements on windows of different shapes, draw order, and
// which button a pointer reaches.
#include "engine/render/UiLayout.hpp"

#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SceneIndex.hpp"
#include "platform/PushButton.hpp"
#include "platform/Services.hpp"

namespace sc {
namespace {

// Each test loads a scene from JSON text, lays it out for a window size in pixels, then asks the
// layout for rectangles, draw order or the button at a point. The runtime owns the objects; the
// index, the animator and the layout work from its scene. A test therefore calls load() first and
// layOut() after each change to the scene or the window, because rect(), order() and hitTest()
// answer from the last build.
class UiLayoutTest : public ::testing::Test {
 protected:
  UiLayoutTest() : rt("/nonexistent") {
    services().time = &rt;
    services().scenes = &rt;
  }
  // The service table outlives the test and holds pointers to rt. This body runs before the
  // members are destroyed, so the pointers are gone before rt is.
  ~UiLayoutTest() override { services() = ServiceTable{}; }

  void load(const std::string& json) {
    rt.loadFromText("Ui", json);
    index.sync(rt.scene());
    poses.attach(rt.scene());
  }
  // Syncs the index again before building, so a test can show or hide objects and simply call this
  // once more.
  void layOut(int w, int h) {
    index.sync(rt.scene());
    layout.build(index, &poses, w, h);
  }
  // EXPECT_TRUE is used because a fatal ASSERT cannot stand in a function that returns a value. An
  // element without a rectangle fails the test, and the empty rectangle lets it run on.
  WindowRect rect(const std::string& path) {
    auto r = layout.rectOf(rt.findPath(path));
    EXPECT_TRUE(r) << path << " not laid out";
    return r.value_or(WindowRect{});
  }
  // The path must exist, since the result of findPath is used unchecked.
  PushButton* button(const std::string& path) { return rt.findPath(path)->find<PushButton>(); }
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (auto& e : layout.elements()) names.push_back(e.parts->object->name());
    return names;
  }

  // Declared first, so it is destroyed last, after the index, animator and layout that were given
  // its scene.
  Runtime rt;
  SceneIndex index;
  Animator poses;
  UiLayout layout;
};

// Anchors and offsets count y upwards and an offset places the element's centre: 60 right and 30
// down from the top left corner puts a 120 by 60 element flush with it.
const char* kCorners = R"({"objects": [{"name": "Canvas", "children": [
  {"name": "TopLeft", "components": [{"type": "UiRect", "anchor": [0, 1], "offset": [60, -30], "size": [120, 60]},
                                     {"type": "PushButton"}, {"type": "Picture"}]},
  {"name": "BottomRight", "components": [{"type": "UiRect", "anchor": [1, 0], "offset": [-60, 30], "size": [120, 60]},
                                         {"type": "PushButton"}, {"type": "Picture"}]},
  {"name": "Backdrop", "components": [{"type": "UiRect", "size": [0, -100]}, {"type": "Picture", "color": [0, 0, 0, 0.5]}]}
]}]})";

TEST_F(UiLayoutTest, AnchoredElementsKeepTheirCornersAndScaleWithTheWindow) {
  load(kCorners);
  // The expected scale is the smaller of w / 1280 and h / 720. For 800x600 that is min(0.625,
  // 0.833) = 0.625, and for 2560x720 min(2, 1) = 1, so a wide window does not enlarge the UI.
  struct Case {
    int w, h;
    float scale;
  } cases[] = {{1280, 720, 1}, {1920, 1080, 1.5f}, {800, 600, 0.625f}, {2560, 720, 1}};
  for (auto& c : cases) {
    layOut(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FLOAT_EQ(layout.scale(), c.scale);
    WindowRect tl = rect("/Canvas/TopLeft"), br = rect("/Canvas/BottomRight");
    EXPECT_NEAR(tl.x, 0, 0.01);
    EXPECT_NEAR(tl.y, 0, 0.01);
    EXPECT_NEAR(tl.w, 120 * c.scale, 0.01);
    EXPECT_NEAR(br.x + br.w, c.w, 0.01);
    EXPECT_NEAR(br.y + br.h, c.h, 0.01);
    // A size of 0 fills the window's width; -100 is the window's height less 100 reference pixels.
    WindowRect back = rect("/Canvas/Backdrop");
    EXPECT_NEAR(back.w, c.w, 0.01);
    EXPECT_NEAR(back.h, c.h - 100 * c.scale, 0.01);
  }
}

TEST_F(UiLayoutTest, PointersReachTheButtonUnderThemAtAnyWindowSize) {
  load(kCorners);
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1600, 900}, std::pair{1024, 768}}) {
    layOut(w, h);
    WindowRect br = rect("/Canvas/BottomRight");
    auto hit = layout.hitTest(br.x + br.w / 2, br.y + br.h / 2);
    EXPECT_EQ(hit.button, button("/Canvas/BottomRight")) << w << "x" << h;
    // Two pixels outside the button's top left corner the pointer is on the backdrop, which has a
    // picture but no button. At 1280x720 the backdrop spans y 50 to 670 and the button 660 to 720,
    // so the button's middle at 690 is clear of it.
    EXPECT_EQ(layout.hitTest(br.x - 2, br.y - 2).button, nullptr);
  }
}

const char* kStack = R"({"objects": [{"name": "Canvas", "children": [
  {"name": "Hud", "components": [{"type": "UiRect", "size": [0, 0], "layer": 1}], "children": [
    {"name": "Pause", "components": [{"type": "UiRect", "size": [200, 100]}, {"type": "PushButton"}, {"type": "Picture"}],
     "children": [{"name": "Icon", "components": [{"type": "UiRect", "size": [80, 80]}, {"type": "Picture"}]}]}
  ]},
  {"name": "Dialog", "active": false, "components": [{"type": "UiRect", "size": [600, 400], "layer": 2},
                                                      {"type": "Picture"}], "children": [
    {"name": "Ok", "components": [{"type": "UiRect", "offset": [0, -150], "size": [200, 60]}, {"type": "PushButton"},
                                  {"type": "Picture"}]}
  ]},
  {"name": "Caption", "components": [{"type": "UiRect", "size": [800, 300], "layer": 3},
                                     {"type": "TextLabel", "text": "HELLO"}]},
  {"name": "Under", "components": [{"type": "UiRect", "offset": [400, 0], "size": [100, 100]}, {"type": "PushButton"},
                                   {"type": "Picture"}]}
]}]})";

TEST_F(UiLayoutTest, SiblingsDrawByLayerWithTheirWholeSubtree) {
  load(kStack);
  rt.findPath("/Canvas/Dialog")->show();
  layOut(1280, 720);
  // Layers are compared between siblings only. Under has none and goes first although it stands
  // last in the file, while Pause and Icon, without a layer of their own, stay with Hud ahead of
  // the dialog.
  EXPECT_EQ(order(), (std::vector<std::string>{"Under", "Hud", "Pause", "Icon", "Dialog", "Ok", "Caption"}));
}

TEST_F(UiLayoutTest, APictureInsideAButtonPassesThePressToIt) {
  load(kStack);
  layOut(1280, 720);
  EXPECT_EQ(layout.hitTest(640, 360).button, button("/Canvas/Hud/Pause"));  // on the icon
  // Pause spans x 540 to 740 and its icon 600 to 680, so 550 is on the button but beside the icon.
  EXPECT_EQ(layout.hitTest(640 - 90, 360).button, button("/Canvas/Hud/Pause"));
}

TEST_F(UiLayoutTest, AnOpenDialogKeepsPressesFromTheButtonsBehindIt) {
  load(kStack);
  rt.findPath("/Canvas/Dialog")->show();
  layOut(1280, 720);
  auto hit = layout.hitTest(640, 360);  // the dialog's own picture, over Pause
  EXPECT_EQ(hit.button, nullptr);
  // A null button is also the answer over empty space; this flag shows that the dialog's picture
  // took the press.
  EXPECT_TRUE(hit.blocked);
  // The offset of -150 counts upwards, while pointer y counts downwards, so Ok is centred at 360 +
  // 150 = 510.
  EXPECT_EQ(layout.hitTest(640, 360 + 150).button, button("/Canvas/Dialog/Ok"));
  // Text does not catch pointers: the caption lies over Under, which still gets them.
  EXPECT_EQ(layout.hitTest(640 + 400, 360).button, button("/Canvas/Under"));
}

TEST_F(UiLayoutTest, TurnedElementsAreHitWhereTheyAreDrawn) {
  // A long thin button turned by 90 degrees stands upright.
  load(R"({"objects": [{"name": "Bar", "rotation": [0, 0, 90],
    "components": [{"type": "UiRect", "size": [400, 40]}, {"type": "PushButton"}, {"type": "Picture"}]}]})");
  layOut(1280, 720);
  PushButton* bar = button("/Bar");
  // Unturned, the bar would cover x 440 to 840 and y 340 to 380; turned, it covers x 620 to 660
  // and y 160 to 560. This point lies only in the turned shape, the next one only in the unturned.
  EXPECT_EQ(layout.hitTest(640, 360 - 150).button, bar);
  EXPECT_EQ(layout.hitTest(640 + 150, 360).button, nullptr);
  WindowRect r = rect("/Bar");
  EXPECT_NEAR(r.w, 40, 0.1);
  EXPECT_NEAR(r.h, 400, 0.1);
}

TEST_F(UiLayoutTest, ObjectsWithoutARectMoveTheUiInsideThemInReferencePixels) {
  load(R"({"objects": [{"name": "Wheel", "components": [{"type": "UiRect", "size": [260, 260]}], "children": [
    {"name": "Segment", "position": [80, 40, 0], "children": [
      {"name": "Label", "components": [{"type": "UiRect", "size": [80, 30]}, {"type": "TextLabel", "text": "50"}]}]}]}]})");
  layOut(2560, 1440);  // scale 2
  WindowRect label = rect("/Wheel/Segment/Label");
  // Segment's position of 80 right and 40 up doubles to 160 and 80 pixels from the wheel's centre
  // at (1280, 720). Window y grows downwards, hence the minus below.
  EXPECT_NEAR(label.x + label.w / 2, 1280 + 160, 0.1);
  EXPECT_NEAR(label.y + label.h / 2, 720 - 80, 0.1);
}

// A panel that slides in waits out of sight below, rises into its place, and is hit where it is drawn;
// laid out without the animation (as the autopilot looks) it is in its place at once.
TEST_F(UiLayoutTest, ASlidingPanelRisesIntoItsPlaceAndIsHitWhereItIsDrawn) {
  load(
      R"({"objects": [{"name": "Panel", "active": false, "components": [{"type": "UiRect", "size": [400, 300]},
    {"type": "Picture"}, {"type": "PushButton"}, {"type": "AnimationController", "style": "slidein"}]}]})");
  rt.findPath("/Panel")->show();
  PushButton* panel = button("/Panel");
  std::vector<float> centres;
  for (int frame = 0; frame < 120; ++frame) {
    // The pose advances before the layout is built, so each rectangle belongs to the frame just
    // stepped. The 120 steps make two seconds.
    poses.update(1.0f / 60);
    layOut(1280, 720);
    WindowRect r = rect("/Panel");
    centres.push_back(r.y + r.h / 2);
    if (frame == 10) {
      EXPECT_EQ(layout.hitTest(640, 360).button, nullptr) << "still out of sight";
    }
  }
  // The panel is 300 high, so a centre past 720 + 150 puts even its top edge below the window.
  EXPECT_GT(centres[10], 720 + 150) << "below the window while it waits";
  for (size_t i = 1; i < centres.size(); ++i)
    EXPECT_LE(centres[i], centres[i - 1] + 1e-3f) << "it only rises";
  EXPECT_NEAR(centres.back(), 360, 0.01);
  EXPECT_EQ(layout.hitTest(640, 360).button, panel);
  layout.build(index, nullptr, 1280, 720);
  EXPECT_NEAR(rect("/Panel").y, 360 - 150, 0.01);
}

TEST_F(UiLayoutTest, HiddenElementsAreNotLaidOut) {
  load(kStack);
  layOut(1280, 720);
  // Ok is not inactive itself; its parent Dialog is, and that is enough to leave it out.
  EXPECT_FALSE(layout.rectOf(rt.findPath("/Canvas/Dialog/Ok")));
  rt.findPath("/Canvas/Hud")->hide();
  layOut(1280, 720);
  EXPECT_EQ(layout.hitTest(640, 360).button, nullptr);
}

TEST_F(UiLayoutTest, ANoticeBandGoesBelowTheButtonsAtTheTopAndStaysAtTheTopWhenNothingIsThere) {
  load(R"({"objects": [{"name": "Canvas", "children": [
    {"name": "TopButton", "components": [{"type": "UiRect", "anchor": [0.5, 1], "offset": [0, -50], "size": [200, 80]},
                                         {"type": "PushButton"}]}
  ]}]})");
  layOut(1280, 720);
  float y = noticeBandY(layout, 560, 26);
  // noticeBandY counts up from the window's bottom, so y + 26 is the band's top edge. The button
  // reaches from 10 to 90 pixels below the window's top.
  EXPECT_LE(y + 26, 720 - 90) << "below the button's bottom edge";
  rt.findPath("/Canvas/TopButton")->hide();
  layOut(1280, 720);
  EXPECT_EQ(noticeBandY(layout, 560, 26), 720 - 60) << "the usual place at the top";
}

}  // namespace
}  // namespace sc

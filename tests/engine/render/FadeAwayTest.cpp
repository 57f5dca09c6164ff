// A hint that fades out a while after it is shown, its own look and its children's.
#include "engine/render/FadeAway.hpp"

#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "platform/Picture.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "platform/TextLabel.hpp"

namespace sc {
namespace {

class FadeAwayTest : public ::testing::Test {
 protected:
  FadeAwayTest() : rt("/nonexistent") {
    services().time = &rt;
    services().scenes = &rt;
  }
  ~FadeAwayTest() override { services() = ServiceTable{}; }

  // The hint is loaded inactive, so its two seconds start with show() and not with the load.
  void load(bool thenHide) {
    rt.loadFromText("Hint", std::string(R"({"objects": [{"name": "Hint", "active": false, "components": [
      {"type": "Picture", "color": [0, 0, 0, 0.8]},
      {"type": "FadeAway", "after": 2, "over": 1, "thenHide": )") +
                                (thenHide ? "true" : "false") + R"(}],
      "children": [{"name": "Text", "components": [{"type": "TextLabel", "text": "HINT"}]}]}]})");
    hint = rt.findPath("/Hint");
  }
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 1.9 seconds give 114 frames even if the float
    // product falls just below that.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) rt.frame(1.0f / 60);
  }
  float box() { return hint->find<Picture>()->color.a; }
  float text() { return rt.findPath("/Hint/Text")->find<TextLabel>()->color.a; }

  Runtime rt;
  SceneObject* hint = nullptr;
};

TEST_F(FadeAwayTest, FadesOutAfterItsTimeAndStartsOverWhenShownAgain) {
  load(false);
  hint->show();
  run(1.9f);
  EXPECT_FLOAT_EQ(box(), 0.8f);
  EXPECT_FLOAT_EQ(text(), 1);
  // Now 2.5 seconds after showing, halfway through the one-second fade that began at 2: the text
  // is at 0.5 and the box at 0.8 * 0.5 = 0.4.
  run(0.6f);
  EXPECT_NEAR(text(), 0.5f, 0.05f);
  EXPECT_NEAR(box(), 0.4f, 0.05f) << "its own strength, faded by the same share";
  run(1);
  EXPECT_FLOAT_EQ(box(), 0);
  EXPECT_TRUE(hint->shown()) << "stays shown: only its look fades";
  hint->hide();
  hint->show();
  // No frame runs between show() and these checks, so the full strengths must be back at once.
  EXPECT_FLOAT_EQ(box(), 0.8f);
  EXPECT_FLOAT_EQ(text(), 1);
}

TEST_F(FadeAwayTest, WithThenHideItGoesOnceFaded) {
  load(true);
  hint->show();
  run(2.5f);
  EXPECT_TRUE(hint->shown());
  // At 2.5 seconds the fade was still under way; 3.1 is just past its end at 2 + 1.
  run(0.6f);
  EXPECT_FALSE(hint->shown());
}

}  // namespace
}  // namespace sc

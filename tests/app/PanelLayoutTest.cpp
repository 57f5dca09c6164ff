// Every screen of the menu, the level scene and the single-scene variant, laid out at every window
// size of PanelStates.hpp (wide, tall, and phone-sized at their pixel density): no two controls a
// player can reach overlap, nothing outside the panel on top is drawn over it, a panel opened over a
// box panel hides it whole, no text leaves its box or its window, the garage's texts and bars keep
// off the cart on show, and on the phone sizes every control is big enough for a finger and every
// text large enough to read.
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "app/PanelStates.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Frustum.hpp"
#include "platform/MeshView.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/Slider.hpp"
#include "platform/TextLabel.hpp"
#include "platform/UiRect.hpp"
#include "platform/ViewCamera.hpp"

namespace sc::test {
namespace {

// The least a finger needs (the smaller side of a control) and the least text to read, in CSS pixels.
constexpr float kFingerCss = 44, kTextCss = 12;

const std::vector<const char*> kLevelDriving = {"/Canvas/GamePlayPanel/Race",  "/Canvas/GamePlayPanel/Brake",
                                                "/Canvas/GamePlayPanel/Left",  "/Canvas/GamePlayPanel/Right",
                                                "/Canvas/GamePlayPanel/Pause", "/Canvas/GamePlayPanel/Camera",
                                                "/Canvas/GamePlayPanel/Map",   "/Canvas/CameraPanel",
                                                "/Canvas/CameraView",          "/Canvas/TimeObj"};
const std::vector<const char*> kVariantDriving = {"/GameCanvas/GamePlayPanel/Race",
                                                  "/GameCanvas/GamePlayPanel/Brake",
                                                  "/GameCanvas/GamePlayPanel/Left",
                                                  "/GameCanvas/GamePlayPanel/Right",
                                                  "/GameCanvas/GamePlayPanel/Pause",
                                                  "/GameCanvas/GamePlayPanel/Camera",
                                                  "/GameCanvas/Map",
                                                  "/GameCanvas/TimeObj"};

const std::vector<const char*>& drivingOf(const std::string& scene) {
  return scene == "Variant" ? kVariantDriving : kLevelDriving;
}

bool covered(const PanelState& s) {
  return std::any_of(s.shown.begin(), s.shown.end(), PanelRig::isCovering);
}

bool inside(const WindowRect& r, const WindowRect& box) {
  return r.x >= box.x - 1 && r.y >= box.y - 1 && r.x + r.w <= box.x + box.w + 1 &&
         r.y + r.h <= box.y + box.h + 1;
}

class PanelLayoutTest : public ::testing::Test, public PanelRig {
 protected:
  PanelLayoutTest() {
    face = FontLibrary::shared().face(false);
    bold = FontLibrary::shared().face(true);
  }

  std::string name(const UiElement& e) const { return e.parts->object->path(); }
  float windowArea() const {
    return static_cast<float>(layout.width()) * static_cast<float>(layout.height());
  }
  WindowRect rectOf(const UiElement& e) const { return *layout.rectOf(e.parts->object); }
  static bool within(const UiElement& e, const SceneObject* top) {
    for (const SceneObject* o = e.parts->object; o; o = o->parent())
      if (o == top) return true;
    return false;
  }
  static bool drawn(const UiElement& e) {
    return (e.parts->picture && e.parts->picture->enabled() && e.parts->picture->color.a > 0) ||
           (e.parts->text && e.parts->text->enabled() && !e.parts->text->text.empty());
  }

  // Buttons a pointer at their centre presses (dimmed ones too: a press says why they wait).
  std::vector<const UiElement*> reachableButtons() const {
    std::vector<const UiElement*> out;
    for (auto& e : layout.elements()) {
      if (!e.parts->button || !e.parts->button->enabled() || !e.parts->object->shown()) continue;
      WindowRect r = rectOf(e);
      if (layout.hitTest(r.x + r.w / 2, r.y + r.h / 2).button == e.parts->button) out.push_back(&e);
    }
    return out;
  }
  // Controls a player can reach: those buttons and the sliders.
  std::vector<const UiElement*> reachableControls() const {
    std::vector<const UiElement*> out = reachableButtons();
    for (auto& e : layout.elements())
      if (e.parts->slider && e.parts->slider->enabled()) out.push_back(&e);
    return out;
  }

  void checkControlsApart(const std::string& what) {
    auto controls = reachableControls();
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const UiElement &a = *controls[i], &b = *controls[j];
        if (within(b, a.parts->object) || within(a, b.parts->object)) continue;
        WindowRect ra = rectOf(a), rb = rectOf(b);
        EXPECT_FALSE(overlap(ra, rb))
            << what << ": " << name(a) << " " << where(ra) << " overlaps " << name(b) << " " << where(rb);
      }
    // A button of the same panel over another's middle hides it as surely as an overlap.
    for (auto& e : layout.elements()) {
      if (!e.parts->button || !e.parts->button->enabled() || !e.parts->object->shown()) continue;
      WindowRect r = rectOf(e);
      const PushButton* hit = layout.hitTest(r.x + r.w / 2, r.y + r.h / 2).button;
      if (!hit || hit == e.parts->button || within(e, hit->object())) continue;
      for (auto& o : layout.elements())
        if (o.parts->button == hit && panelOf(o) == panelOf(e))
          ADD_FAILURE() << what << ": " << name(o) << " " << where(rectOf(o)) << " covers " << name(e) << " "
                        << where(r);
    }
    const WindowRect window{0, 0, static_cast<float>(layout.width()), static_cast<float>(layout.height())};
    for (const UiElement* c : controls)
      EXPECT_TRUE(inside(rectOf(*c), window))
          << what << ": " << name(*c) << " " << where(rectOf(*c)) << " leaves the window";
  }

  // Whatever is drawn after the top panel and not part of it stays off the panel's pictures and
  // texts (a backdrop filling the window does not count: the corner counters sit on it).
  void checkNothingOver(const std::string& what, const SceneObject* top) {
    std::vector<WindowRect> panel;
    for (auto& e : layout.elements())
      if (within(e, top) && drawn(e) && rectOf(e).w * rectOf(e).h < 0.9f * windowArea())
        panel.push_back(rectOf(e));
    bool after = false;
    for (auto& e : layout.elements()) {
      if (e.parts->object == top) after = true;
      if (!after || within(e, top) || !drawn(e)) continue;
      WindowRect r = rectOf(e);
      for (const WindowRect& p : panel)
        if (overlap(r, p)) {
          ADD_FAILURE() << what << ": " << name(e) << " " << where(r) << " is drawn over " << top->path()
                        << " " << where(p);
          break;
        }
    }
  }

  // The box a panel draws in: the bounds of what it draws, a backdrop over the whole window left out.
  std::optional<WindowRect> boxOf(const SceneObject* panel) const {
    std::optional<WindowRect> box;
    for (auto& e : layout.elements()) {
      if (!within(e, panel) || !drawn(e)) continue;
      WindowRect r = rectOf(e);
      if (r.w * r.h >= 0.9f * windowArea()) continue;
      if (!box) {
        box = r;
        continue;
      }
      float x1 = std::max(box->x + box->w, r.x + r.w), y1 = std::max(box->y + box->h, r.y + r.h);
      box->x = std::min(box->x, r.x);
      box->y = std::min(box->y, r.y);
      box->w = x1 - box->x;
      box->h = y1 - box->y;
    }
    return box;
  }

  // A panel opened over a box panel hides it whole: nothing of it sticks out beside the one on top.
  void checkCovers(const std::string& what, const SceneObject* top, const SceneObject* under) {
    std::optional<WindowRect> box = boxOf(top);
    ASSERT_TRUE(box) << what << ": " << top->path() << " draws nothing";
    for (auto& e : layout.elements()) {
      if (!within(e, under) || !drawn(e) || rectOf(e).w * rectOf(e).h >= 0.9f * windowArea()) continue;
      EXPECT_TRUE(inside(rectOf(e), *box)) << what << ": " << name(e) << " " << where(rectOf(e))
                                           << " shows beside " << top->path() << " " << where(*box);
    }
  }

  // A panel that is a box (not the whole window) keeps everything it draws inside the box.
  void checkInsideOwnBox(const std::string& what, const SceneObject* panel) {
    std::optional<WindowRect> box = layout.rectOf(panel);
    if (!box || box->w * box->h >= 0.9f * windowArea()) return;
    for (auto& e : layout.elements()) {
      if (!within(e, panel) || !drawn(e)) continue;
      EXPECT_TRUE(inside(rectOf(e), *box)) << what << ": " << name(e) << " " << where(rectOf(e))
                                           << " reaches outside its panel " << where(*box);
    }
  }

  // The canvas child an element belongs to: the panel that shows and hides it.
  static const SceneObject* panelOf(const UiElement& e) {
    // Climbs until the parent is the root: from /Canvas/PausePanel/X it stops at
    // /Canvas/PausePanel.
    const SceneObject* o = e.parts->object;
    while (o->parent() && o->parent()->parent()) o = o->parent();
    return o;
  }

  bool inButton(const UiElement& e) const {
    // Looks at the direct parent only; a text deeper inside a button, or with no parent element,
    // gives false.
    for (auto& p : layout.elements())
      if (p.index == e.parts->uiParent) return p.parts->button != nullptr;
    return false;
  }

  TextLayout textLayoutOf(const UiElement& e) {
    const TextLabel& t = *e.parts->text;
    float sx = std::max(1e-3f, e.toScreen.scaleX());
    int px = std::max(4, static_cast<int>(std::lround(t.size * layout.scale() * sx)));
    return layoutText(t.bold ? *bold : *face, atlas, t.text, px, std::round(e.half.x * 2 * sx),
                      std::round(e.half.y * 2 * sx), t.align);
  }

  void checkTextsFit(const std::string& what) {
    for (auto& e : layout.elements()) {
      const TextLabel* t = e.parts->text;
      if (!t || !t->enabled() || t->text.empty()) continue;
      float sx = std::max(1e-3f, e.toScreen.scaleX());
      float boxW = std::round(e.half.x * 2 * sx), boxH = std::round(e.half.y * 2 * sx);
      TextLayout lay = textLayoutOf(e);
      EXPECT_TRUE(lay.width <= boxW + 1 && lay.height <= boxH + 1)
          << what << ": \"" << t->text << "\" of " << name(e) << " needs " << lay.width << "x" << lay.height
          << " in a box of " << boxW << "x" << boxH;
      if (layout.density() > 1) {
        EXPECT_GE(static_cast<float>(lay.pixelHeight), kTextCss * layout.density() - 0.5f)
            << what << ": \"" << t->text << "\" of " << name(e) << " is drawn "
            << static_cast<float>(lay.pixelHeight) / layout.density() << " CSS px high";
      }
      WindowRect r = rectOf(e);
      // The drawn text, centred vertically and placed by its alignment, keeps off its icons.
      WindowRect ink{r.x + (r.w - lay.width) * (t->align == "left"    ? 0.0f
                                                : t->align == "right" ? 1.0f
                                                                      : 0.5f),
                     r.y + (r.h - lay.height) / 2, lay.width, lay.height};
      for (auto& other : layout.elements()) {
        if (inButton(e) && other.parts->uiParent == e.parts->uiParent && &other != &e &&
            other.parts->picture && other.parts->picture->texture && !other.parts->text) {
          EXPECT_FALSE(overlap(ink, rectOf(other)))
              << what << ": \"" << t->text << "\" " << where(ink) << " covers " << name(other);
        }
      }
      // Nothing of its own panel drawn later hides the text (a panel on top may).
      for (auto it = layout.elements().begin() + (&e - layout.elements().data()) + 1;
           it != layout.elements().end(); ++it) {
        WindowRect o = rectOf(*it);
        if (panelOf(*it) == panelOf(e) && drawn(*it) && o.w * o.h < 0.9f * windowArea() && overlap(ink, o))
          ADD_FAILURE() << what << ": \"" << t->text << "\" of " << name(e) << " is covered by " << name(*it);
      }
      EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= layout.width() + 1 &&
                  r.y + r.h <= layout.height() + 1)
          << what << ": " << name(e) << " " << where(r) << " leaves the window";
    }
  }

  // Over the driving screen, what `top` draws (a hint, a line, a button) keeps off the controls a player
  // drives with: a box over a pedal hides the pedal even where the pedal still takes the press.
  void checkClearOfTheDrivingControls(const std::string& what, const PanelState& s, const SceneObject* top) {
    // (The call's panel is a dialog: the cart stands held while it rings.)
    const std::string last = s.shown.back();
    if (std::string(s.scene) == "MainMenu" || PanelRig::isCovering(s.shown.back()) ||
        (last.size() >= 10 && last.compare(last.size() - 10, 10, "/CallPanel") == 0))
      return;
    for (const char* p : drivingOf(s.scene)) {
      const SceneObject* control = at(p);
      auto r = layout.rectOf(control);
      if (!r || !control->shown() || control == top) continue;
      for (auto& e : layout.elements()) {
        if (!within(e, top) || !(drawn(e) || e.parts->button) || rectOf(e).w * rectOf(e).h >= 0.9f * windowArea())
          continue;
        EXPECT_FALSE(overlap(rectOf(e), *r))
            << what << ": " << name(e) << " " << where(rectOf(e)) << " is over " << p << " " << where(*r);
      }
    }
  }

  // On a phone or tablet every control a finger presses is at least kFingerCss in its smaller side.
  void checkFingerSized(const std::string& what) {
    if (layout.density() <= 1) return;
    for (const UiElement* b : reachableButtons()) {
      WindowRect r = rectOf(*b);
      EXPECT_GE(std::min(r.w, r.h), kFingerCss * layout.density() - 0.5f)
          << what << ": " << name(*b) << " is " << r.w / layout.density() << "x" << r.h / layout.density()
          << " CSS px";
    }
  }

  // While a covering panel shows, none of the driving controls is laid out.
  void checkDrivingPutAway(const std::string& what, const PanelState& s) {
    if (!covered(s)) return;
    for (const char* p : drivingOf(s.scene)) {
      EXPECT_FALSE(at(p)->shown()) << what << ": " << p << " shows around the panel";
      EXPECT_FALSE(layout.rectOf(at(p))) << what << ": " << p << " is laid out under the panel";
    }
  }

  // The window rectangle a showroom cart takes, seen from its view with the menu camera's lens.
  std::optional<WindowRect> cartOnScreen(const SceneObject* cart, const SceneObject* view,
                                         const ViewCamera& camera) const {
    const float aspect = static_cast<float>(layout.width()) / static_cast<float>(layout.height());
    glm::mat4 viewProj = glm::perspective(camera.verticalFov(aspect) * kDegToRad, aspect, 0.1f, 500.0f) *
                         cameraViewMatrix(view->transform().position(), view->transform().rotation());
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    std::vector<const SceneObject*> todo = {cart};
    while (!todo.empty()) {
      const SceneObject* o = todo.back();
      todo.pop_back();
      if (o != cart && !o->shownSelf()) continue;  // the carts not on show are hidden
      for (const SceneObject* c : o->children()) todo.push_back(c);
      for (MeshView* m : o->findAll<MeshView>())
        for (int k = 0; k < 8; ++k) {
          Vec3 local{(k & 1 ? 0.5f : -0.5f) * m->size.x, (k & 2 ? 0.5f : -0.5f) * m->size.y,
                     (k & 4 ? 0.5f : -0.5f) * m->size.z};
          glm::vec4 clip = viewProj * glm::vec4(o->transform().toWorld(local), 1);
          if (clip.w <= 0.01f) continue;
          float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(layout.width());
          float y = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(layout.height());
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < x0) return std::nullopt;
    return WindowRect{x0, y0, x1 - x0, y1 - y0};
  }

  // In the garage, no text or bar is drawn over the cart on show, whichever of the seven it is.
  void checkClearOfCarts(const std::string& what, const SceneObject* panel) {
    const ViewCamera* camera = at("/MenuCamera")->find<ViewCamera>();
    ASSERT_TRUE(camera);
    for (int n = 0; n < 7; ++n) {
      std::string i = std::to_string(n);
      auto cart = cartOnScreen(at(("/Showroom/Carts/Cart" + i).c_str()),
                               at(("/Showroom/Views/View" + i).c_str()), *camera);
      ASSERT_TRUE(cart) << what << ": cart " << n << " is out of view";
      for (auto& e : layout.elements()) {
        if (!within(e, panel) || !(drawn(e) || e.parts->slider) || e.parts->button || inButton(e)) continue;
        if (e.parts->text && e.parts->text->text.empty() && !e.parts->slider) continue;
        EXPECT_FALSE(overlap(rectOf(e), *cart)) << what << ": " << name(e) << " " << where(rectOf(e))
                                                << " is drawn over cart " << n << " " << where(*cart);
      }
    }
  }

  GlyphAtlas atlas;
  const FontFace* face = nullptr;
  const FontFace* bold = nullptr;
};

TEST_F(PanelLayoutTest, EveryScreenAtEverySizeKeepsItsControlsApartItsTextsInsideAndItsPanelsWhole) {
  if (!face || !bold) GTEST_SKIP() << "DejaVu Sans is not installed";
  for (const PanelState& s : kStates) {
    open(s);
    for (const WindowSize& w : kWindows) {
      std::string what = std::string(s.scene) + " " + s.name + " at " + w.name;
      layOut(w);
      checkControlsApart(what);
      checkNothingOver(what, at(s.shown.back()));
      for (const char* p : s.under) checkCovers(what, at(s.shown.back()), at(p));
      for (const char* p : s.shown)
        if (at(p)->parent() && !at(p)->parent()->parent()) checkInsideOwnBox(what, at(p));
      checkTextsFit(what);
      checkFingerSized(what);
      checkDrivingPutAway(what, s);
      checkClearOfTheDrivingControls(what, s, at(s.shown.back()));
      if (std::string(s.name) == "garage" && std::string(s.scene) == "MainMenu")
        checkClearOfCarts(what, at("/Canvas/CartSelectionPanel"));
    }
  }
}

TEST_F(PanelLayoutTest, ATallWindowHasItsOwnLayoutAndAPhoneKeepsTheWholeWidth) {
  // The reference the window is laid out for follows its shape; on a phone the scale keeps a
  // finger's least while the reference's width still fits.
  const struct {
    WindowSize w;
    bool tall;
    float scale;
  } cases[] = {{{1280, 720, 1, ""}, false, 1},
               {{800, 600, 1, ""}, false, 0.625f},
               {{720, 1000, 1, ""}, true, 1000.0f / 1280},
               {{1000, 1000, 1, ""}, false, 1000.0f / 1280},
               {{2532, 1170, 3, ""}, false, 3 * 0.65f},
               {{1170, 2532, 3, ""}, true, 3 * 0.65f},
               {{2048, 1536, 2, ""}, false, 1.6f},
               {{1280, 400, 1, ""}, false, 0.65f},
               {{2000, 400, 4, ""}, false, 2000.0f / 1280}};
  for (auto c : cases) {
    bool tall = false;
    EXPECT_NEAR(UiLayout::scaleFor(c.w.w, c.w.h, c.w.density, tall), c.scale, 1e-4f)
        << c.w.w << "x" << c.w.h << " at " << c.w.density;
    EXPECT_EQ(tall, c.tall) << c.w.w << "x" << c.w.h;
  }
}

TEST_F(PanelLayoutTest, TheDrivingControlsComeBackAsTheyWereWhenTheCoveringPanelGoes) {
  for (const PanelState& s : kStates) {
    if (!covered(s)) continue;
    open(s, false);
    std::vector<bool> before;
    for (const char* p : drivingOf(s.scene)) before.push_back(at(p)->shownSelf());
    for (const char* p : s.shown)
      if (isCovering(p)) at(p)->show();
    for (const char* p : s.shown)
      if (isCovering(p)) at(p)->hide();
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(at(drivingOf(s.scene)[i])->shownSelf(), before[i])
          << s.scene << " " << s.name << ": " << drivingOf(s.scene)[i];
  }
}

}  // namespace
}  // namespace sc::test

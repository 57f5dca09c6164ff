// Every panel of the menu, the level scene and the single-scene variant, laid out at 1280x720 and
// 800x600: no two controls a player can reach overlap, nothing outside the
// panel on top is drawn over it, and no text leaves its box.
#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/render/Font.hpp"
#include "engine/render/SceneIndex.hpp"
#include "engine/render/UiLayout.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/Slider.hpp"
#include "platform/TextLabel.hpp"
#include "platform/UiRect.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

// One screen a player can meet: the panels shown, the last one on top.
struct PanelState {
  const char* scene;
  const char* name;
  std::vector<const char*> shown;
};

// The panels each scene's controllers show and hide; every state starts with all of them hidden.
const std::vector<const char*> kMenuPanels = {"/Canvas/MenuPanel",
                                              "/Canvas/SpinPanel",
                                              "/Canvas/ClaimPanel",
                                              "/Canvas/CartSelectionPanel",
                                              "/Canvas/ModeSelection",
                                              "/Canvas/LevelSelectionPanel",
                                              "/Canvas/LevelSelectionPanel2",
                                              "/Canvas/RateUsPanel",
                                              "/Canvas/ExitPanel",
                                              "/Canvas/SettingsPanel",
                                              "/Canvas/ControlsPanel",
                                              "/Canvas/CreditsPanel",
                                              "/Canvas/LoadingPanel"};
const std::vector<const char*> kLevelPanels = {
    "/Canvas/GamePlayPanel", "/Canvas/TimeObj",     "/Canvas/CameraPanel",   "/Canvas/CameraView",
    "/Canvas/CallPanel",     "/Canvas/PausePanel",  "/Canvas/CompletePanel", "/Canvas/OverPanel",
    "/Canvas/EnoughCoin",    "/Canvas/SkipConfirm", "/Canvas/SettingsPanel", "/Canvas/ControlsPanel",
    "/Canvas/CreditsPanel",  "/Canvas/LoadingPanel"};
const std::vector<const char*> kVariantPanels = {"/MenuCanvas",
                                                 "/MenuCanvas/MainPanel",
                                                 "/MenuCanvas/GaragePanel",
                                                 "/MenuCanvas/LevelPanel",
                                                 "/MenuCanvas/RatePanel",
                                                 "/MenuCanvas/RatePanel/Low",
                                                 "/MenuCanvas/RatePanel/High",
                                                 "/MenuCanvas/Thanks",
                                                 "/MenuCanvas/ExitPanel",
                                                 "/MenuCanvas/ClaimPanel",
                                                 "/MenuCanvas/LoadingPanel",
                                                 "/GameCanvas",
                                                 "/GameCanvas/GamePlayPanel",
                                                 "/GameCanvas/Map",
                                                 "/GameCanvas/TimeObj",
                                                 "/GameCanvas/TopViewLabel",
                                                 "/GameCanvas/CallPanel",
                                                 "/GameCanvas/PausePanel",
                                                 "/GameCanvas/CompletePanel",
                                                 "/GameCanvas/OverPanel",
                                                 "/GameCanvas/InHousePanel",
                                                 "/GameCanvas/EnoughCoin",
                                                 "/GameCanvas/LoadingPanel"};

const std::vector<const char*>& panelsOf(const std::string& scene) {
  return scene == "MainMenu" ? kMenuPanels : scene == "Variant" ? kVariantPanels : kLevelPanels;
}

// The variant's driving screen with `over` shown on it.
std::vector<const char*> variantDriving(std::initializer_list<const char*> over = {}) {
  std::vector<const char*> v = {"/GameCanvas", "/GameCanvas/GamePlayPanel", "/GameCanvas/Map",
                                "/GameCanvas/TimeObj"};
  v.insert(v.end(), over);
  return v;
}

const std::vector<PanelState> kStates = {
    {"MainMenu", "main menu", {"/Canvas/MenuPanel"}},
    {"MainMenu", "daily prize", {"/Canvas/MenuPanel", "/Canvas/ClaimPanel"}},
    {"MainMenu", "gift wheel", {"/Canvas/SpinPanel"}},
    {"MainMenu", "gift prize", {"/Canvas/SpinPanel", "/Canvas/ClaimPanel"}},
    {"MainMenu", "garage", {"/Canvas/CartSelectionPanel", "/Canvas/CartSelectionPanel/Select"}},
    {"MainMenu", "modes", {"/Canvas/ModeSelection"}},
    {"MainMenu", "delivery levels", {"/Canvas/LevelSelectionPanel"}},
    {"MainMenu", "parking levels", {"/Canvas/LevelSelectionPanel2"}},
    {"MainMenu", "rating", {"/Canvas/RateUsPanel", "/Canvas/RateUsPanel/HighRating"}},
    {"MainMenu", "exit", {"/Canvas/ExitPanel"}},
    {"MainMenu", "settings", {"/Canvas/MenuPanel", "/Canvas/SettingsPanel"}},
    {"MainMenu", "controls", {"/Canvas/MenuPanel", "/Canvas/SettingsPanel", "/Canvas/ControlsPanel"}},
    {"MainMenu", "credits", {"/Canvas/MenuPanel", "/Canvas/SettingsPanel", "/Canvas/CreditsPanel"}},
    {"MainMenu", "loading", {"/Canvas/MenuPanel", "/Canvas/LoadingPanel"}},
    {"Scene_1",
     "driving",
     {"/Canvas/GamePlayPanel", "/Canvas/TimeObj", "/Canvas/CameraPanel", "/Canvas/CameraView"}},
    {"Scene_1",
     "stuck, the recover button shown",
     {"/Canvas/GamePlayPanel", "/Canvas/TimeObj", "/Canvas/CameraPanel", "/Canvas/CameraView",
      "/Canvas/GamePlayPanel/Recover"}},
    {"Scene_1", "call", {"/Canvas/GamePlayPanel", "/Canvas/CallPanel"}},
    {"Scene_1", "pause over a call", {"/Canvas/GamePlayPanel", "/Canvas/CallPanel", "/Canvas/PausePanel"}},
    {"Scene_1",
     "pause",
     {"/Canvas/GamePlayPanel", "/Canvas/TimeObj", "/Canvas/CameraPanel", "/Canvas/CameraView",
      "/Canvas/PausePanel"}},
    {"Scene_1",
     "completed",
     {"/Canvas/GamePlayPanel", "/Canvas/TimeObj", "/Canvas/CameraPanel", "/Canvas/CameraView",
      "/Canvas/CompletePanel"}},
    {"Scene_1",
     "time up",
     {"/Canvas/GamePlayPanel", "/Canvas/TimeObj", "/Canvas/CameraPanel", "/Canvas/CameraView",
      "/Canvas/OverPanel"}},
    {"Scene_1", "skip question", {"/Canvas/GamePlayPanel", "/Canvas/PausePanel", "/Canvas/SkipConfirm"}},
    {"Scene_1",
     "settings over the pause",
     {"/Canvas/GamePlayPanel", "/Canvas/PausePanel", "/Canvas/SettingsPanel"}},
    {"Scene_1",
     "controls over the pause",
     {"/Canvas/GamePlayPanel", "/Canvas/PausePanel", "/Canvas/SettingsPanel", "/Canvas/ControlsPanel"}},
    {"Scene_1", "not enough coins", {"/Canvas/GamePlayPanel", "/Canvas/OverPanel", "/Canvas/EnoughCoin"}},
    {"Scene_1", "loading", {"/Canvas/GamePlayPanel", "/Canvas/LoadingPanel"}},
    {"Variant", "main menu", {"/MenuCanvas", "/MenuCanvas/MainPanel"}},
    {"Variant", "garage", {"/MenuCanvas", "/MenuCanvas/GaragePanel"}},
    {"Variant", "levels", {"/MenuCanvas", "/MenuCanvas/LevelPanel"}},
    {"Variant", "low rating", {"/MenuCanvas", "/MenuCanvas/RatePanel", "/MenuCanvas/RatePanel/Low"}},
    {"Variant", "high rating", {"/MenuCanvas", "/MenuCanvas/RatePanel", "/MenuCanvas/RatePanel/High"}},
    {"Variant", "thanks", {"/MenuCanvas", "/MenuCanvas/MainPanel", "/MenuCanvas/Thanks"}},
    {"Variant", "exit", {"/MenuCanvas", "/MenuCanvas/ExitPanel"}},
    {"Variant", "prize", {"/MenuCanvas", "/MenuCanvas/MainPanel", "/MenuCanvas/ClaimPanel"}},
    {"Variant", "loading", {"/MenuCanvas", "/MenuCanvas/LoadingPanel"}},
    {"Variant", "driving", variantDriving()},
    {"Variant", "top view", variantDriving({"/GameCanvas/TopViewLabel"})},
    {"Variant", "stuck", variantDriving({"/GameCanvas/GamePlayPanel/Recover"})},
    {"Variant", "call", variantDriving({"/GameCanvas/CallPanel"})},
    {"Variant", "pause", variantDriving({"/GameCanvas/PausePanel", "/GameCanvas/InHousePanel"})},
    {"Variant", "completed", variantDriving({"/GameCanvas/CompletePanel", "/GameCanvas/InHousePanel"})},
    {"Variant", "time up", variantDriving({"/GameCanvas/OverPanel", "/GameCanvas/InHousePanel"})},
    {"Variant", "not enough coins",
     variantDriving({"/GameCanvas/OverPanel", "/GameCanvas/InHousePanel", "/GameCanvas/EnoughCoin"})},
    {"Variant", "game loading", {"/GameCanvas", "/GameCanvas/LoadingPanel"}},
};

// The panels that take the whole screen while they show, and the driving controls, map and timer that must
// not show around or through them.
const std::vector<const char*> kCoveringPanels = {"/Canvas/PausePanel",        "/Canvas/CompletePanel",
                                                  "/Canvas/OverPanel",         "/GameCanvas/PausePanel",
                                                  "/GameCanvas/CompletePanel", "/GameCanvas/OverPanel"};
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

bool isCovering(const char* panel) {
  return std::find_if(kCoveringPanels.begin(), kCoveringPanels.end(),
                      [panel](const char* c) { return std::string(c) == panel; }) != kCoveringPanels.end();
}

bool covered(const PanelState& s) { return std::any_of(s.shown.begin(), s.shown.end(), isCovering); }

const std::pair<int, int> kWindows[] = {{1280, 720}, {800, 600}};

std::string where(const WindowRect& r) {
  std::ostringstream s;
  s << "[" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "]";
  return s.str();
}

bool overlap(const WindowRect& a, const WindowRect& b) {
  float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 1 && h > 1;
}

class PanelLayoutTest : public ::testing::Test {
 protected:
  PanelLayoutTest() {
    face = FontLibrary::shared().face(false);
    bold = FontLibrary::shared().face(true);
  }

  // Loads the state's scene and shows its panels (without the covering ones unless `covering`).
  void open(const PanelState& s, bool covering = true) {
    game.loadText(sceneDoc(s.scene).dump(), s.scene);
    game.frames(1);
    for (const char* p : panelsOf(s.scene)) at(p)->hide();
    for (const char* p : s.shown)
      if (covering || !isCovering(p)) at(p)->show();
  }
  SceneObject* at(const char* path) {
    SceneObject* o = game.object(path);
    if (!o) throw std::runtime_error(std::string("no object ") + path);
    return o;
  }
  void layOut(int w, int h) {
    index.sync(game.rt.scene());
    layout.build(index, nullptr, w, h);
  }
  std::string name(const UiElement& e) const { return e.parts->object->path(); }
  bool within(const UiElement& e, const SceneObject* top) const {
    for (const SceneObject* o = e.parts->object; o; o = o->parent())
      if (o == top) return true;
    return false;
  }

  // Controls a player can reach: buttons a pointer at their centre presses, and sliders.
  std::vector<const UiElement*> reachableControls() const {
    std::vector<const UiElement*> out;
    for (auto& e : layout.elements()) {
      WindowRect r = *layout.rectOf(e.parts->object);
      if (e.parts->slider && e.parts->slider->enabled()) out.push_back(&e);
      if (!e.parts->button || !e.parts->button->clickable()) continue;
      if (layout.hitTest(r.x + r.w / 2, r.y + r.h / 2).button == e.parts->button) out.push_back(&e);
    }
    return out;
  }

  void checkControlsApart(const std::string& what) {
    auto controls = reachableControls();
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const UiElement &a = *controls[i], &b = *controls[j];
        if (within(b, a.parts->object) || within(a, b.parts->object)) continue;
        WindowRect ra = *layout.rectOf(a.parts->object), rb = *layout.rectOf(b.parts->object);
        EXPECT_FALSE(overlap(ra, rb))
            << what << ": " << name(a) << " " << where(ra) << " overlaps " << name(b) << " " << where(rb);
      }
  }

  static bool drawn(const UiElement& e) {
    return (e.parts->picture && e.parts->picture->enabled() && e.parts->picture->color.a > 0) ||
           (e.parts->text && e.parts->text->enabled() && !e.parts->text->text.empty());
  }

  // Whatever is drawn after the top panel and not part of it stays off the panel's pictures and
  // texts (a backdrop filling the window does not count: the corner counters sit on it).
  void checkNothingOver(const std::string& what, const SceneObject* top) {
    std::vector<WindowRect> panel;
    const float window = static_cast<float>(layout.width()) * static_cast<float>(layout.height());
    for (auto& e : layout.elements()) {
      WindowRect r = *layout.rectOf(e.parts->object);
      if (within(e, top) && drawn(e) && r.w * r.h < 0.9f * window) panel.push_back(r);
    }
    bool after = false;
    for (auto& e : layout.elements()) {
      if (e.parts->object == top) after = true;
      if (!after || within(e, top) || !drawn(e)) continue;
      WindowRect r = *layout.rectOf(e.parts->object);
      for (const WindowRect& p : panel)
        if (overlap(r, p)) {
          ADD_FAILURE() << what << ": " << name(e) << " " << where(r) << " is drawn over " << top->path()
                        << " " << where(p);
          break;
        }
    }
  }

  // The canvas child an element belongs to: the panel that shows and hides it.
  static const SceneObject* panelOf(const UiElement& e) {
    const SceneObject* o = e.parts->object;
    while (o->parent() && o->parent()->parent()) o = o->parent();
    return o;
  }

  bool inButton(const UiElement& e) const {
    for (auto& p : layout.elements())
      if (p.index == e.parts->uiParent) return p.parts->button != nullptr;
    return false;
  }

  // A panel that is a box (not the whole window) keeps everything it draws inside the box.
  void checkInsideOwnBox(const std::string& what, const SceneObject* panel) {
    std::optional<WindowRect> box = layout.rectOf(panel);
    if (!box ||
        box->w * box->h >= 0.9f * static_cast<float>(layout.width()) * static_cast<float>(layout.height()))
      return;
    for (auto& e : layout.elements()) {
      if (!within(e, panel) || !drawn(e)) continue;
      WindowRect r = *layout.rectOf(e.parts->object);
      EXPECT_TRUE(r.x >= box->x - 1 && r.y >= box->y - 1 && r.x + r.w <= box->x + box->w + 1 &&
                  r.y + r.h <= box->y + box->h + 1)
          << what << ": " << name(e) << " " << where(r) << " reaches outside its panel " << where(*box);
    }
  }

  void checkTextsFit(const std::string& what) {
    if (!face || !bold) return;
    for (auto& e : layout.elements()) {
      const TextLabel* t = e.parts->text;
      if (!t || !t->enabled() || t->text.empty()) continue;
      float sx = std::max(1e-3f, e.toScreen.scaleX());
      int px = std::max(4, static_cast<int>(std::lround(t->size * layout.scale() * sx)));
      float boxW = std::round(e.half.x * 2 * sx), boxH = std::round(e.half.y * 2 * sx);
      TextLayout lay = layoutText(t->bold ? *bold : *face, atlas, t->text, px, boxW, boxH, t->align);
      EXPECT_TRUE(lay.width <= boxW + 1 && lay.height <= boxH + 1)
          << what << ": \"" << t->text << "\" of " << name(e) << " needs " << lay.width << "x" << lay.height
          << " in a box of " << boxW << "x" << boxH;
      WindowRect r = *layout.rectOf(e.parts->object);
      // The drawn text, centred vertically and placed by its alignment, keeps off its icons.
      WindowRect ink{r.x + (r.w - lay.width) * (t->align == "left"    ? 0.0f
                                                : t->align == "right" ? 1.0f
                                                                      : 0.5f),
                     r.y + (r.h - lay.height) / 2, lay.width, lay.height};
      for (auto& other : layout.elements()) {
        if (inButton(e) && other.parts->uiParent == e.parts->uiParent && &other != &e &&
            other.parts->picture && other.parts->picture->texture && !other.parts->text) {
          EXPECT_FALSE(overlap(ink, *layout.rectOf(other.parts->object)))
              << what << ": \"" << t->text << "\" " << where(ink) << " covers " << name(other);
        }
      }
      // Nothing of its own panel drawn later hides the text (a panel on top may).
      const float window = static_cast<float>(layout.width()) * static_cast<float>(layout.height());
      for (auto it = layout.elements().begin() + (&e - layout.elements().data()) + 1;
           it != layout.elements().end(); ++it) {
        WindowRect o = *layout.rectOf(it->parts->object);
        if (panelOf(*it) == panelOf(e) && drawn(*it) && o.w * o.h < 0.9f * window && overlap(ink, o))
          ADD_FAILURE() << what << ": \"" << t->text << "\" of " << name(e) << " is covered by " << name(*it);
      }
      EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= layout.width() + 1 &&
                  r.y + r.h <= layout.height() + 1)
          << what << ": " << name(e) << " " << where(r) << " leaves the window";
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

  GameRig game;
  SceneIndex index;
  UiLayout layout;
  GlyphAtlas atlas;
  const FontFace* face = nullptr;
  const FontFace* bold = nullptr;
};

TEST_F(PanelLayoutTest, EveryPanelOfEveryScreenKeepsItsControlsApartAndItsTextsInside) {
  if (!face) GTEST_SKIP() << "DejaVu Sans is not installed";
  for (const PanelState& s : kStates) {
    open(s);
    for (auto [w, h] : kWindows) {
      std::string what =
          std::string(s.scene) + " " + s.name + " at " + std::to_string(w) + "x" + std::to_string(h);
      layOut(w, h);
      checkControlsApart(what);
      checkNothingOver(what, at(s.shown.back()));
      for (const char* p : s.shown)
        if (at(p)->parent() && !at(p)->parent()->parent()) checkInsideOwnBox(what, at(p));
      checkTextsFit(what);
      checkDrivingPutAway(what, s);
    }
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

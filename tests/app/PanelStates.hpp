/*
 * Describes UI screens as data rows and turns a row into a laid-out scene. A PanelState lists
 * object paths. PanelRig::open() loads the row's scene, hides what panelsOf() returns for it and
 * then shows the row's own paths in order. layOut() must come after open(), because it copies the
 * scene into the index and builds the layout from that index for one WindowSize. where() and
 * overlap() then work on the resulting rectangles. Adding a screen means adding a row to kStates,
 * plus its panel to the scene's hide list if the scene may start with it visible.
 */
#pragma once
// Every screen a player can meet in the menu, the level scene and the single-scene variant (the
// panels shown, the last one on top), the window sizes they are laid out for, and a rig that shows
// one screen and lays it out: shared by the layout test and the focus walk.

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/SceneIndex.hpp"
#include "engine/render/UiLayout.hpp"
#include "platform/PushButton.hpp"
#include "support/GameRig.hpp"

namespace sc::test {

// One screen: the panels shown, the last one on top. `under` names shown box panels that the one
// on top opened over: nothing of them may show outside it.
struct PanelState {
  // Chooses the scene document in open() and the hide list in panelsOf(), so one string has to
  // suit both.
  const char* scene;
  const char* name;
  // Paths are shown from first to last. Where the hide list holds a parent as well as its child,
  // both must be named: "/MenuCanvas/RatePanel/Low" needs "/MenuCanvas" and
  // "/MenuCanvas/RatePanel" before it.
  std::vector<const char*> shown;
  // Each path here also stands in `shown`. PanelRig does not read this field; it is there for the
  // checks that use the rows. Left out, it is empty, meaning no box lies beneath the top one.
  std::vector<const char*> under = {};
};

// The panels each scene's controllers show and hide; every state starts with all of them hidden.
inline const std::vector<const char*> kMenuPanels = {"/Canvas/MenuPanel",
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
// Smaller objects such as "/Canvas/RingHint" and "/Canvas/GamePlayPanel/Recover" are not listed:
// they stay as the fresh load left them until a state shows them.
inline const std::vector<const char*> kLevelPanels = {
    "/Canvas/GamePlayPanel", "/Canvas/TimeObj",      "/Canvas/CameraPanel", "/Canvas/CameraView",
    "/Canvas/CallPanel",     "/Canvas/CallBack",     "/Canvas/PausePanel",  "/Canvas/CompletePanel",
    "/Canvas/OverPanel",     "/Canvas/EnoughCoin",   "/Canvas/SkipConfirm", "/Canvas/SettingsPanel",
    "/Canvas/ControlsPanel", "/Canvas/CreditsPanel", "/Canvas/LoadingPanel"};
// Both canvases are in this list, so open() hides them too, and a Variant state has to name its
// canvas as well as its panels. Panels of the same name under the two canvases, such as
// LoadingPanel, are separate entries.
inline const std::vector<const char*> kVariantPanels = {"/MenuCanvas",
                                                        "/MenuCanvas/MainPanel",
                                                        "/MenuCanvas/GaragePanel",
                                                        "/MenuCanvas/LevelPanel",
                                                        "/MenuCanvas/RatePanel",
                                                        "/MenuCanvas/RatePanel/Low",
                                                        "/MenuCanvas/RatePanel/High",
                                                        "/MenuCanvas/Thanks",
                                                        "/MenuCanvas/ExitPanel",
                                                        "/MenuCanvas/ClaimPanel",
                                                        "/MenuCanvas/PrivacyPanel",
                                                        "/MenuCanvas/LoadingPanel",
                                                        "/GameCanvas",
                                                        "/GameCanvas/GamePlayPanel",
                                                        "/GameCanvas/Map",
                                                        "/GameCanvas/TimeObj",
                                                        "/GameCanvas/TopViewLabel",
                                                        "/GameCanvas/CallPanel",
                                                        "/GameCanvas/CallBack",
                                                        "/GameCanvas/PausePanel",
                                                        "/GameCanvas/CompletePanel",
                                                        "/GameCanvas/OverPanel",
                                                        "/GameCanvas/InHousePanel",
                                                        "/GameCanvas/EnoughCoin",
                                                        "/GameCanvas/LoadingPanel"};

// A name other than "MainMenu" or "Variant" gets the level panels, which is how "Scene_1" is
// served; a misspelt name takes the same route without an error here. The result refers to a
// shared constant list, not a copy.
inline const std::vector<const char*>& panelsOf(const std::string& scene) {
  return scene == "MainMenu" ? kMenuPanels : scene == "Variant" ? kVariantPanels : kLevelPanels;
}

// The level's driving screen, and the variant's, with `over` shown on it.
inline std::vector<const char*> levelDriving(std::initializer_list<const char*> over = {}) {
  std::vector<const char*> v = {"/Canvas/GamePlayPanel", "/Canvas/TimeObj", "/Canvas/CameraPanel",
                                "/Canvas/CameraView"};
  // Appended at the end because the last path counts as the top one:
  // levelDriving({"/Canvas/PausePanel"}) gives five paths with the pause panel last.
  v.insert(v.end(), over);
  return v;
}
inline std::vector<const char*> variantDriving(std::initializer_list<const char*> over = {}) {
  // The canvas leads the list, since open() has hidden it along with its panels.
  std::vector<const char*> v = {"/GameCanvas", "/GameCanvas/GamePlayPanel", "/GameCanvas/Map",
                                "/GameCanvas/TimeObj"};
  // The order of `over` is kept, so OverPanel, InHousePanel, EnoughCoin gives seven paths with
  // EnoughCoin on top.
  v.insert(v.end(), over);
  return v;
}

// Names repeat between scenes ("pause", "garage", "loading"), so it takes scene and name together
// to identify a row. The fourth list is given where one box opens over another. With two boxes
// beneath, as for the controls over the pause's settings, both are named; the full-screen
// background, such as MenuPanel, is not.
inline const std::vector<PanelState> kStates = {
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
    {"MainMenu",
     "controls over the settings",
     {"/Canvas/MenuPanel", "/Canvas/SettingsPanel", "/Canvas/ControlsPanel"},
     {"/Canvas/SettingsPanel"}},
    {"MainMenu",
     "credits over the settings",
     {"/Canvas/MenuPanel", "/Canvas/SettingsPanel", "/Canvas/CreditsPanel"},
     {"/Canvas/SettingsPanel"}},
    {"MainMenu", "loading", {"/Canvas/MenuPanel", "/Canvas/LoadingPanel"}},
    {"Scene_1", "driving", levelDriving()},
    {"Scene_1", "stuck, the recover button shown", levelDriving({"/Canvas/GamePlayPanel/Recover"})},
    {"Scene_1", "first level's ring hint", levelDriving({"/Canvas/RingHint"})},
    {"Scene_1", "call", {"/Canvas/GamePlayPanel", "/Canvas/CallPanel"}},
    {"Scene_1", "call declined", levelDriving({"/Canvas/CallBack"})},
    {"Scene_1",
     "pause over a call",
     {"/Canvas/GamePlayPanel", "/Canvas/CallPanel", "/Canvas/PausePanel"},
     {"/Canvas/CallPanel"}},
    {"Scene_1", "pause", levelDriving({"/Canvas/PausePanel"})},
    {"Scene_1", "completed", levelDriving({"/Canvas/CompletePanel"})},
    {"Scene_1", "time up", levelDriving({"/Canvas/OverPanel"})},
    {"Scene_1", "skip question", {"/Canvas/GamePlayPanel", "/Canvas/PausePanel", "/Canvas/SkipConfirm"}},
    {"Scene_1",
     "settings over the pause",
     {"/Canvas/GamePlayPanel", "/Canvas/PausePanel", "/Canvas/SettingsPanel"},
     {"/Canvas/PausePanel"}},
    {"Scene_1",
     "controls over the pause's settings",
     {"/Canvas/GamePlayPanel", "/Canvas/PausePanel", "/Canvas/SettingsPanel", "/Canvas/ControlsPanel"},
     {"/Canvas/PausePanel", "/Canvas/SettingsPanel"}},
    {"Scene_1",
     "credits over the pause's settings",
     {"/Canvas/GamePlayPanel", "/Canvas/PausePanel", "/Canvas/SettingsPanel", "/Canvas/CreditsPanel"},
     {"/Canvas/PausePanel", "/Canvas/SettingsPanel"}},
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
    {"Variant", "privacy", {"/MenuCanvas", "/MenuCanvas/PrivacyPanel"}},
    {"Variant", "loading", {"/MenuCanvas", "/MenuCanvas/LoadingPanel"}},
    {"Variant", "driving", variantDriving()},
    {"Variant", "top view", variantDriving({"/GameCanvas/TopViewLabel"})},
    {"Variant", "stuck", variantDriving({"/GameCanvas/GamePlayPanel/Recover"})},
    {"Variant", "first level's ring hint", variantDriving({"/GameCanvas/RingHint"})},
    {"Variant", "call", variantDriving({"/GameCanvas/CallPanel"})},
    {"Variant", "call declined", variantDriving({"/GameCanvas/CallBack"})},
    {"Variant", "pause", variantDriving({"/GameCanvas/PausePanel", "/GameCanvas/InHousePanel"})},
    {"Variant", "completed", variantDriving({"/GameCanvas/CompletePanel", "/GameCanvas/InHousePanel"})},
    {"Variant", "time up", variantDriving({"/GameCanvas/OverPanel", "/GameCanvas/InHousePanel"})},
    {"Variant", "not enough coins",
     variantDriving({"/GameCanvas/OverPanel", "/GameCanvas/InHousePanel", "/GameCanvas/EnoughCoin"})},
    {"Variant", "game loading", {"/GameCanvas", "/GameCanvas/LoadingPanel"}},
};

// A window: its size in window pixels and its pixel density (window pixels per CSS pixel). The
// phone sizes are the browser's CSS sizes at a density of 3, the small tablet's at 2.
struct WindowSize {
  // Already multiplied by the density: 2532 x 1170 at 3 is 844 x 390 in CSS pixels. layOut()
  // passes these numbers on together with the density, so neither may be changed alone.
  int w, h;
  float density;
  const char* name;
};
// Landscape and portrait are both covered: 720x1000 is taller than wide, and the phone appears
// once in each orientation. Labels give the CSS size where the density is above 1.
inline const std::vector<WindowSize> kWindows = {
    {1280, 720, 1, "1280x720"},       {800, 600, 1, "800x600"},         {720, 1000, 1, "720x1000"},
    {1024, 640, 1, "1024x640"},       {2532, 1170, 3, "844x390 at 3x"}, {1170, 2532, 3, "390x844 at 3x"},
    {2048, 1536, 2, "1024x768 at 2x"}};

// Text for failure messages, as left, top, width, height; the last two are sizes, not the far
// corner.
inline std::string where(const WindowRect& r) {
  std::ostringstream s;
  s << "[" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "]";
  return s.str();
}

// On each axis the shared length is the nearer of the two far edges minus the farther of the two
// near edges. It is negative when the rectangles lie apart, so no separate test for that is
// needed.
inline bool overlap(const WindowRect& a, const WindowRect& b) {
  float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  // A shared strip of up to one pixel does not count, which lets neighbours touch or round into
  // each other. Spans 0 to 100 and 99.5 to 150 share 0.5 and pass as apart; starting the second at
  // 98 shares 2, an overlap if the heights share more than 1 as well.
  return w > 1 && h > 1;
}

// Shows one screen of a scene and lays it out.
class PanelRig {
 public:
  // Loads the state's scene afresh and shows its panels (the covering ones only when `covering`).
  void open(const PanelState& s, bool covering = true) {
    game.loadText(sceneDoc(s.scene).dump(), s.scene);
    // One frame runs before any panel is touched, so whatever the scene shows or hides on that
    // frame cannot undo the visibility set below.
    game.frames(1);
    // A listed panel the scene lacks is skipped here, while a missing path in `shown` throws
    // through at().
    for (const char* p : panelsOf(s.scene))
      if (SceneObject* o = game.object(p)) o->hide();
    // With `covering` false the "pause" row of Scene_1 is left with its four driving paths, and
    // "settings over the pause" with GamePlayPanel and SettingsPanel.
    for (const char* p : s.shown)
      if (covering || !isCovering(p)) at(p)->show();
  }
  // Throws with the path in the message instead of returning null, so callers can use the result
  // directly. Look the object up again after another open(), which loads the scene anew.
  SceneObject* at(const char* path) {
    SceneObject* o = game.object(path);
    if (!o) throw std::runtime_error(std::string("no object ") + path);
    return o;
  }
  // The index has to be synced first because the layout is built from it. Call this again after
  // showing or hiding something, or the layout still describes the earlier state.
  void layOut(const WindowSize& w) {
    index.sync(game.rt.scene());
    layout.build(index, nullptr, w.w, w.h, w.density);
  }
  // The panels that take the whole screen while they show.
  static bool isCovering(const char* panel) {
    // Held as std::string so that std::find compares the text; with plain char pointers it would
    // compare addresses, and equal paths might not match.
    static const std::vector<std::string> covering = {"/Canvas/PausePanel",        "/Canvas/CompletePanel",
                                                      "/Canvas/OverPanel",         "/GameCanvas/PausePanel",
                                                      "/GameCanvas/CompletePanel", "/GameCanvas/OverPanel"};
    return std::find(covering.begin(), covering.end(), panel) != covering.end();
  }

  // Declared in this order, the layout and the index are destroyed before the game whose scene
  // they were filled from.
  GameRig game;
  SceneIndex index;
  UiLayout layout;
};

}  // namespace sc::test

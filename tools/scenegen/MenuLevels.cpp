#include "MenuLevels.hpp"

namespace scenegen {

namespace {

// The grid in a wide window (5 columns) and in a tall one (4 columns), in reference pixels:
// the centre of the first button and the steps between button centres. The wide grid fits
// between the title and the bottom row of buttons of a phone's short canvas (600 high).
struct Grid {
  int columns, left, top, cellW, cellH, w, h;
};
constexpr Grid kWide{5, -360, 160, 180, 100, 130, 84};
constexpr Grid kTall{4, -204, 290, 136, 120, 116, 100};
const char* const kMenu = "/MenuController";

// One mode's buttons: where they sit, what they call, the markers the template uses for them.
struct MenuMode {
  const char* name;    // marker prefix: "@deliveryLevelButtons", "@deliveryLevelLockPaths", ...
  const char* levels;  // the object holding the buttons
  const char* call;    // the menu controller's method taking the level number
  std::vector<Route> LevelPlan::*routes;  // one button per route
};

const MenuMode kModes[] = {
    {"delivery", "/Canvas/LevelSelectionPanel/Levels", "OnClickLevel", &LevelPlan::delivery},
    {"parking", "/Canvas/LevelSelectionPanel2/Levels", "OnClickLevel2", &LevelPlan::parking},
};

json uiRect(json offset, json size) {
  return {{"type", "UiRect"},
          {"anchor", {0.5, 0.5}},
          {"offset", std::move(offset)},
          {"size", std::move(size)},
          {"layer", 0}};
}

json picture(json colour) { return {{"type", "Picture"}, {"color", std::move(colour)}}; }

// A small picture child: `texture` tinted `colour`, `size` pixels at `at` from its parent's centre.
json iconObject(const std::string& name, json at, json size, json colour, const std::string& texture) {
  json o = object(name);
  addComponent(o, uiRect(std::move(at), std::move(size)));
  json p = picture(std::move(colour));
  p["texture"] = texture;
  addComponent(o, p);
  return o;
}

// Paths of Level1..`count` under `levels`, each followed by `leaf` ("" for the button itself).
json buttonPaths(const std::string& levels, int count, const std::string& leaf) {
  json l = json::array();
  for (int n = 1; n <= count; ++n) l.push_back(levels + "/Level" + std::to_string(n) + leaf);
  return l;
}

}  // namespace

json cellOf(const Grid& g, int n) {
  int col = (n - 1) % g.columns, row = (n - 1) / g.columns;
  return {g.left + col * g.cellW, g.top - row * g.cellH};
}

std::vector<json> menuLevelButtons(int count, const std::string& menuPath, const std::string& call) {
  std::vector<json> out;
  for (int n = 1; n <= count; ++n) {
    json b = object("Level" + std::to_string(n));
    addComponent(b, uiRect(cellOf(kWide, n), {kWide.w, kWide.h}));
    addComponent(b, {{"type", "TallRect"},
                     {"anchor", {0.5, 0.5}},
                     {"offset", cellOf(kTall, n)},
                     {"size", {kTall.w, kTall.h}}});
    json face = picture({0.15, 0.45, 0.2, 1});
    face["corner"] = 16;
    addComponent(b, face);
    addComponent(b, {{"type", "PushButton"},
                     {"onClick", json::array({{{"target", menuPath}, {"call", call}, {"arg", n}}})},
                     {"interactable", false},
                     {"disabledColor", {0.55, 0.58, 0.62, 1}},
                     // A locked level says what opens it; the first open one is where the focus starts.
                     {"reason", n > 1 ? "Finish level " + std::to_string(n - 1) + " first" : ""},
                     {"focusFirst", true}});
    json number = object("Text");
    addComponent(number, uiRect({0, 0}, {110, 76}));
    addComponent(number, {{"type", "TextLabel"}, {"text", std::to_string(n)}, {"size", 32}, {"bold", true}});
    addChild(b, number);
    addChild(b, iconObject("Lock", {40, 30}, {36, 36}, {1, 0.9, 0.6, 1}, "icon_lock"));
    // Hidden until the level is completed (the panel's LevelDoneMarks shows it).
    json done = object("Done");
    done["active"] = false;
    addComponent(done, uiRect({-40, 30}, {34, 34}));
    json disc = picture({1, 0.85, 0.2, 1});
    disc["corner"] = 17;
    addComponent(done, disc);
    addChild(done, iconObject("Icon", {0, 0}, {26, 26}, {0.1, 0.3, 0.12, 1}, "icon_check"));
    addChild(b, done);
    out.push_back(b);
  }
  return out;
}

void fillMenuLevels(Fills& fills, const LevelPlan& levels) {
  for (const MenuMode& m : kModes) {
    const std::string name = m.name;
    const int count = static_cast<int>((levels.*m.routes).size());
    fills.objects["@" + name + "LevelButtons"] = menuLevelButtons(count, kMenu, m.call);
    fills.values["@" + name + "LevelButtonPaths"] = buttonPaths(m.levels, count, "");
    fills.values["@" + name + "LevelLockPaths"] = buttonPaths(m.levels, count, "/Lock");
    fills.values["@" + name + "LevelDonePaths"] = buttonPaths(m.levels, count, "/Done");
  }
}

}  // namespace scenegen

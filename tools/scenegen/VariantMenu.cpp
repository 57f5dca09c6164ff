/*
 * Builds the menu's repeated parts as JSON objects that the scene builder puts in place of
 * placeholders. Each level button carries two layouts, a default one from the wide grid and a
 * "TallRect" from the tall grid, both placed by the same centring arithmetic. Buttons are bound to
 * the menu controller by path and method name, so a renamed method there must be renamed here too.
 */
#include "VariantMenu.hpp"

#include <string>

namespace scenegen {

namespace {

// The level grid in a wide window (5 columns) and a tall one (4): the steps between button
// centres and the buttons' size, in reference pixels.
struct Grid {
  int columns;
  double cellW, cellH, w, h;
};
constexpr Grid kWide{5, 150, 94, 120, 84};
constexpr Grid kTall{4, 130, 106, 116, 92};

json uiRect(json anchor, json offset, json size, int layer) {
  return {{"type", "UiRect"},
          {"anchor", std::move(anchor)},
          {"offset", std::move(offset)},
          {"size", std::move(size)},
          {"layer", layer}};
}

json call(const std::string& target, const std::string& method) {
  return {{"target", target}, {"call", method}};
}

// Button i's centre in the grid `g` of `count` buttons, centred on the grid's middle.
json cell(const Grid& g, int i, int count) {
  // Rounded up, so a part-filled last row counts; it stays aligned left. Twelve buttons in the
  // wide grid make 3 rows, with button 0 at (-300, 94) and button 7 at (0, 0).
  const int rows = (count + g.columns - 1) / g.columns;
  const int col = i % g.columns, row = i / g.columns;
  return {(col - (g.columns - 1) / 2.0) * g.cellW, ((rows - 1) / 2.0 - row) * g.cellH};
}

}  // namespace

std::vector<json> variantLevelButtons(int count, const std::string& menuPath) {
  std::vector<json> out;
  for (int i = 0; i < count; ++i) {
    json b = object("Level" + std::to_string(i + 1));
    addComponent(b, uiRect({0.5, 0.5}, cell(kWide, i, count), {kWide.w, kWide.h}, 3));
    addComponent(b, {{"type", "TallRect"},
                     {"anchor", {0.5, 0.5}},
                     {"offset", cell(kTall, i, count)},
                     {"size", {kTall.w, kTall.h}}});
    addComponent(b, {{"type", "Picture"}, {"color", colour(0.12, 0.36, 0.2, 0.95)}, {"corner", 16}});
    json select = call(menuPath, "SelectLevel");
    // The argument counts from 0 while the object's name and label count from 1: "Level1" selects
    // 0. Selecting is listed ahead of Play.
    select["arg"] = i;
    addComponent(b,
                 {{"type", "PushButton"},
                  {"interactable", false},
                  {"focusFirst", i == 0},
                  {"onClick", json::array({select, call(menuPath, "Play"), call(menuPath, "clickSound")})}});
    addComponent(b, {{"type", "AnimationController"}, {"style", "pulse"}, {"enabled", false}});
    // The lock comes first: the menu hides a button's child 0 when it opens.
    json lock = object("Lock");
    addComponent(lock, uiRect({0.5, 0.5}, {0, 0}, {0, 0}, 5));
    addComponent(lock, {{"type", "Picture"}, {"color", colour(0.1, 0.1, 0.14, 1)}, {"corner", 16}});
    json lockIcon = object("Icon");
    addComponent(lockIcon, uiRect({0.5, 0.5}, {0, 0}, {54, 54}, 6));
    addComponent(lockIcon, {{"type", "Picture"}, {"color", colour(1, 1, 1, 1)}, {"texture", "icon_lock"}});
    addChild(lock, lockIcon);
    addChild(b, lock);
    json number = object("Text");
    addComponent(number, uiRect({0.5, 0.5}, {0, 0}, {110, 76}, 4));
    addComponent(number,
                 {{"type", "TextLabel"}, {"text", std::to_string(i + 1)}, {"size", 40}, {"bold", true}});
    // Added second so the lock stays child 0, although the lock's layers (5 and 6) are above this
    // one's 4.
    addChild(b, number);
    out.push_back(b);
  }
  return out;
}

std::vector<json> variantCartDetails(const CartModels& carts) {
  std::vector<json> out;
  for (int i = 0; i < carts.count(); ++i) {
    json d = object("Details" + std::to_string(i));
    d["active"] = false;
    addComponent(d, uiRect({0.5, 0.5}, {0, 0}, {0, 56}, 4));
    addComponent(d, {{"type", "TextLabel"}, {"text", carts.name(i)}, {"size", 28}, {"bold", true}});
    out.push_back(d);
  }
  return out;
}

// Counts from 0, unlike the level buttons' names. An empty parent gives paths at the root, such as
// "/VariantRoute0".
json childPaths(const std::string& parent, const std::string& prefix, int count) {
  json l = json::array();
  for (int i = 0; i < count; ++i) l.push_back(parent + "/" + prefix + std::to_string(i));
  return l;
}

}  // namespace scenegen

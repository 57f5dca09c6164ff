#include "VariantMenu.hpp"

#include <string>

namespace scenegen {

namespace {

constexpr int kColumns = 5;
constexpr double kCellW = 150, kCellH = 110;  // reference pixels between button centres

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

}  // namespace

std::vector<json> variantLevelButtons(int count, const std::string& menuPath) {
  std::vector<json> out;
  const int rows = (count + kColumns - 1) / kColumns;
  for (int i = 0; i < count; ++i) {
    int col = i % kColumns, row = i / kColumns;
    double x = (col - (kColumns - 1) / 2.0) * kCellW, y = ((rows - 1) / 2.0 - row) * kCellH;
    json b = object("Level" + std::to_string(i + 1));
    addComponent(b, uiRect({0.5, 0.5}, {x, y}, {120, 96}, 3));
    addComponent(b, {{"type", "Picture"}, {"color", colour(0.12, 0.36, 0.2, 0.95)}, {"corner", 16}});
    json select = call(menuPath, "SelectLevel");
    select["arg"] = i;
    addComponent(b,
                 {{"type", "PushButton"},
                  {"interactable", false},
                  {"onClick", json::array({select, call(menuPath, "Play"), call(menuPath, "clickSound")})}});
    addComponent(b, {{"type", "AnimationController"}, {"style", "pulse"}, {"enabled", false}});
    // The lock comes first: the menu hides a button's child 0 when it opens.
    json lock = object("Lock");
    addComponent(lock, uiRect({0.5, 0.5}, {0, 0}, {120, 96}, 5));
    addComponent(lock, {{"type", "Picture"}, {"color", colour(0.1, 0.1, 0.14, 1)}, {"corner", 16}});
    json lockIcon = object("Icon");
    addComponent(lockIcon, uiRect({0.5, 0.5}, {0, 0}, {54, 54}, 6));
    addComponent(lockIcon, {{"type", "Picture"}, {"color", colour(1, 1, 1, 1)}, {"texture", "icon_lock"}});
    addChild(lock, lockIcon);
    addChild(b, lock);
    json number = object("Text");
    addComponent(number, uiRect({0.5, 0.5}, {0, 0}, {110, 80}, 4));
    addComponent(number,
                 {{"type", "TextLabel"}, {"text", std::to_string(i + 1)}, {"size", 40}, {"bold", true}});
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
    addComponent(d, uiRect({0.5, 0.5}, {0, 0}, {360, 56}, 4));
    addComponent(d, {{"type", "TextLabel"}, {"text", carts.name(i)}, {"size", 28}, {"bold", true}});
    out.push_back(d);
  }
  return out;
}

json childPaths(const std::string& parent, const std::string& prefix, int count) {
  json l = json::array();
  for (int i = 0; i < count; ++i) l.push_back(parent + "/" + prefix + std::to_string(i));
  return l;
}

}  // namespace scenegen

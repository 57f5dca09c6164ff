#include "app/autopilot/ButtonFinder.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/UiLayout.hpp"
#include "platform/PushButton.hpp"

namespace sc {

namespace {

constexpr int kWidth = static_cast<int>(UiLayout::kRefWidth);
constexpr int kHeight = static_cast<int>(UiLayout::kRefHeight);

// Whether a pointer at the button's centre reaches the button itself.
bool uncovered(const UiLayout& layout, PushButton* button) {
  const UiElement* e = layout.elementOf(button->object());
  if (!e) return true;                          // not on the canvas: nothing can be drawn over it
  Vec2 centre = e->toScreen.apply(Vec2(0, 0));  // window pixels, origin bottom-left
  if (centre.x < 0 || centre.y < 0 || centre.x > kWidth || centre.y > kHeight) return false;
  return layout.hitTest(centre.x, static_cast<float>(kHeight) - centre.y).button == button;
}

}  // namespace

void ButtonFinder::look(const Scene& scene) {
  reachable_.clear();
  if (&scene != scene_) clear();
  scene_ = &scene;
  index_.sync(&scene);
  UiLayout layout;
  layout.build(index_, nullptr, kWidth, kHeight);
  // A scene's components are only ever appended: only the new ones need looking at.
  const auto& all = scene.components();
  for (; seen_ < all.size(); ++seen_)
    if (auto* b = dynamic_cast<PushButton*>(all[seen_])) buttons_.push_back(b);
  for (PushButton* b : buttons_)
    if (!b->state().destroyed && b->clickable() && uncovered(layout, b)) reachable_.push_back(b);
}

std::vector<ButtonFinder::Found> ButtonFinder::boundTo(std::string_view operation) const {
  std::vector<Found> out;
  for (PushButton* b : reachable_) {
    for (const auto* list : {&b->onClick, &b->onPress, &b->onRelease}) {
      const Binding* hit = nullptr;
      for (const Binding& bind : *list)
        if (bind.method && bind.method->name == operation) hit = &bind;
      if (hit) {
        out.push_back({b, hit});
        break;
      }
    }
  }
  return out;
}

}  // namespace sc

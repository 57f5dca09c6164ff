/*
 * Keeps one focused scene object and moves it among the buttons that reachableButtons returns.
 * step and move rebuild that list on each call, look for the stored object in it and store the
 * newly chosen one. current checks the stored object against the same list, so a focus whose
 * button has been covered or disabled is dropped when it is next asked for.
 */
#include "engine/window/UiFocus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/SceneIndex.hpp"
#include "engine/render/UiLayout.hpp"
#include "engine/window/KeyActions.hpp"
#include "platform/PushButton.hpp"

namespace sc {

namespace {

Vec2 centreOf(const UiLayout& layout, const UiElement& e) {
  auto r = layout.rectOf(e.parts->object);
  return r ? Vec2{r->x + r->w * 0.5f, r->y + r->h * 0.5f} : Vec2{0, 0};
}

}  // namespace

PushButton* UiFocus::current(const UiLayout& layout) {
  SceneObject* o = object_.get();
  if (!o) return nullptr;
  for (const UiElement* e : reachableButtons(layout))
    if (e->parts->object == o) return e->parts->button;
  object_ = nullptr;
  return nullptr;
}

void UiFocus::step(const UiLayout& layout, int dir) {
  auto buttons = reachableButtons(layout);
  if (buttons.empty()) {
    object_ = nullptr;
    return;
  }
  // Rows of buttons whose centres lie within 8 px of each other read left to right.
  std::stable_sort(buttons.begin(), buttons.end(), [&](const UiElement* a, const UiElement* b) {
    Vec2 ca = centreOf(layout, *a), cb = centreOf(layout, *b);
    if (std::fabs(ca.y - cb.y) > 8) return ca.y < cb.y;
    return ca.x < cb.x;
  });
  const int n = static_cast<int>(buttons.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (buttons[static_cast<size_t>(i)]->parts->object == object_.get()) at = i;
  // Adding n before the second % is needed because C++ keeps the sign of a negative remainder.
  // With n = 4, stepping back from 0 gives (-1 + 4) % 4 = 3, and stepping on from 3 gives 0.
  int next = at < 0 ? (dir < 0 ? n - 1 : 0) : ((at + (dir < 0 ? -1 : 1)) % n + n) % n;
  object_ = buttons[static_cast<size_t>(next)]->parts->object;
}

void UiFocus::move(const UiLayout& layout, int dx, int dy) {
  auto buttons = reachableButtons(layout);
  if (buttons.empty()) {
    object_ = nullptr;
    return;
  }
  const UiElement* from = nullptr;
  for (const UiElement* e : buttons)
    if (e->parts->object == object_.get()) from = e;
  // Without a usable focus the direction is ignored.
  if (!from) {
    Vec2 mid{static_cast<float>(layout.width()) * 0.5f, static_cast<float>(layout.height()) * 0.5f};
    float best = std::numeric_limits<float>::max();
    for (const UiElement* e : buttons) {
      float d = glm::length(centreOf(layout, *e) - mid);
      if (d < best) {
        best = d;
        object_ = e->parts->object;
      }
    }
    return;
  }
  Vec2 origin = centreOf(layout, *from);
  Vec2 dir{static_cast<float>(dx), static_cast<float>(dy)};
  float best = std::numeric_limits<float>::max();
  const UiElement* pick = nullptr;
  for (const UiElement* e : buttons) {
    if (e == from) continue;
    Vec2 d = centreOf(layout, *e) - origin;
    // The distance travelled in the pressed direction; buttons behind, or at most 1 ahead, are no
    // candidates.
    float along = glm::dot(d, dir);
    if (along <= 1) continue;
    // The sideways offset counts double, so straight-ahead buttons are favoured. Pressing right, a
    // button at offset (100, 0) scores 100 and beats a nearer one at (60, 30), which scores 60 + 2
    // * 30 = 120.
    float across = std::fabs(d.x * dir.y - d.y * dir.x);
    float score = along + 2 * across;
    if (score < best) {
      best = score;
      pick = e;
    }
  }
  // With no candidate the focus stays put; unlike step, this does not wrap round.
  if (pick) object_ = pick->parts->object;
}

}  // namespace sc

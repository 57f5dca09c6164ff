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

struct Box {
  float x0, y0, x1, y1;  // window pixels, y down
  float cx() const { return (x0 + x1) * 0.5f; }
  float cy() const { return (y0 + y1) * 0.5f; }
};

Box boxOf(const UiLayout& layout, const UiElement& e) {
  auto r = layout.rectOf(e.parts->object);
  return r ? Box{r->x, r->y, r->x + r->w, r->y + r->h} : Box{0, 0, 0, 0};
}

// Reading order: rows of buttons whose centres lie within 8 px of each other, left to right.
void readingOrder(const UiLayout& layout, std::vector<const UiElement*>& buttons) {
  std::stable_sort(buttons.begin(), buttons.end(), [&](const UiElement* a, const UiElement* b) {
    Box ba = boxOf(layout, *a), bb = boxOf(layout, *b);
    if (std::fabs(ba.cy() - bb.cy()) > 8) return ba.cy() < bb.cy();
    return ba.cx() < bb.cx();
  });
}

// How far `to` lies from `from` in direction (dx, dy): the gap between their facing edges along
// it and the gap between their spans across it (0 when the spans overlap). False when `to` does
// not lie that way: its centre not past `from`'s, or its far edge not past `from`'s.
bool apart(const Box& from, const Box& to, int dx, int dy, float& along, float& across) {
  if (dx != 0) {
    const bool ahead =
        dx > 0 ? to.cx() > from.cx() + 1 && to.x1 > from.x1 : to.cx() < from.cx() - 1 && to.x0 < from.x0;
    if (!ahead) return false;
    along = std::max(0.0f, dx > 0 ? to.x0 - from.x1 : from.x0 - to.x1);
    across = std::max({0.0f, to.y0 - from.y1, from.y0 - to.y1});
  } else {
    const bool ahead =
        dy > 0 ? to.cy() > from.cy() + 1 && to.y1 > from.y1 : to.cy() < from.cy() - 1 && to.y0 < from.y0;
    if (!ahead) return false;
    along = std::max(0.0f, dy > 0 ? to.y0 - from.y1 : from.y0 - to.y1);
    across = std::max({0.0f, to.x0 - from.x1, from.x0 - to.x1});
  }
  return true;
}

}  // namespace

const UiElement* firstStop(const UiLayout& layout) {
  auto buttons = focusableButtons(layout);
  readingOrder(layout, buttons);
  for (const UiElement* e : buttons)
    if (e->parts->button->focusFirst && e->parts->button->clickable()) return e;
  for (const UiElement* e : buttons)
    if (e->parts->button->clickable()) return e;
  return buttons.empty() ? nullptr : buttons.front();
}

const UiElement* nextInDirection(const UiLayout& layout, const UiElement& from, int dx, int dy) {
  const Box origin = boxOf(layout, from);
  // The nearest in line (its span overlapping the focus's across the way asked); without one,
  // the nearest beside the line within 45 degrees of that way.
  const UiElement* best[2] = {nullptr, nullptr};  // in line, beside
  float score[2] = {0, 0}, side[2] = {0, 0};
  for (const UiElement* e : focusableButtons(layout)) {
    if (e == &from) continue;
    const Box to = boxOf(layout, *e);
    float along = 0, across = 0;
    if (!apart(origin, to, dx, dy, along, across)) continue;
    const int k = across > 0 ? 1 : 0;
    if (k == 1 && across > along + 8) continue;
    const float s = along + 2 * across;
    const float off = dx != 0 ? std::fabs(to.cy() - origin.cy()) : std::fabs(to.cx() - origin.cx());
    if (!best[k] || s < score[k] - 0.5f || (s <= score[k] + 0.5f && off < side[k])) {
      best[k] = e;
      score[k] = s;
      side[k] = off;
    }
  }
  return best[0] ? best[0] : best[1];
}

PushButton* UiFocus::current(const UiLayout& layout) {
  SceneObject* o = object_.get();
  if (!o) return nullptr;
  for (const UiElement* e : focusableButtons(layout))
    if (e->parts->object == o) return e->parts->button;
  object_ = nullptr;
  return nullptr;
}

void UiFocus::step(const UiLayout& layout, int dir) {
  auto buttons = focusableButtons(layout);
  if (buttons.empty()) {
    object_ = nullptr;
    return;
  }
  readingOrder(layout, buttons);
  const int n = static_cast<int>(buttons.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (buttons[static_cast<size_t>(i)]->parts->object == object_.get()) at = i;
  if (at < 0) {
    // The first step, either way, lands on the screen's main control.
    const UiElement* first = firstStop(layout);
    object_ = first ? first->parts->object : nullptr;
    return;
  }
  object_ = buttons[static_cast<size_t>(((at + (dir < 0 ? -1 : 1)) % n + n) % n)]->parts->object;
}

void UiFocus::move(const UiLayout& layout, int dx, int dy) {
  const UiElement* from = nullptr;
  for (const UiElement* e : focusableButtons(layout))
    if (e->parts->object == object_.get()) from = e;
  if (!from) {
    const UiElement* first = firstStop(layout);
    object_ = first ? first->parts->object : nullptr;
    return;
  }
  if (const UiElement* next = nextInDirection(layout, *from, dx, dy)) object_ = next->parts->object;
}

}  // namespace sc

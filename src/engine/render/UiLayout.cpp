/*
 * Turns the shown UI objects into one flat list of elements, each with an affine map to window
 * pixels and a half size, and answers pointer and rectangle queries from it. A build replaces the
 * list, putting parents before children, so a backwards walk meets the topmost element first.
 * Queries use the last build and must come after it. Inside, y runs up from the window's bottom;
 * event points and window rectangles are flipped with the stored height.
 */
#include "engine/render/UiLayout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Animator.hpp"
#include "engine/render/SceneIndex.hpp"
#include "platform/MeshView.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/SceneObject.hpp"
#include "platform/TallRect.hpp"
#include "platform/UiRect.hpp"

namespace sc {

// Applies `m` first: a scale of 2 and tx 100 here turn an inner tx of 5 into 2 * 5 + 100 = 110.
Affine2 Affine2::then(const Affine2& m) const {
  Affine2 r;
  r.a = a * m.a + c * m.b;
  r.b = b * m.a + d * m.b;
  r.c = a * m.c + c * m.d;
  r.d = b * m.c + d * m.d;
  r.tx = a * m.tx + c * m.ty + tx;
  r.ty = b * m.tx + d * m.ty + ty;
  return r;
}

// Takes the shift off, then applies the inverse 2x2 matrix. A map squashed to almost no area, such
// as a scale of 0 on one axis, has no inverse, and `inside` then counts every point as outside.
std::optional<Vec2> Affine2::invert(Vec2 p) const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-9f) return std::nullopt;
  float x = p.x - tx, y = p.y - ty;
  return Vec2{(d * x - c * y) / det, (-b * x + a * y) / det};
}

float Affine2::scaleX() const { return std::hypot(a, b); }

namespace {

// The z turn of a rotation, in radians, counter-clockwise on the screen.
float rollOf(Quat q) {
  Vec3 e = eulerFromQuat(q);
  return e.z * kDegToRad;
}

}  // namespace

float UiLayout::scaleFor(int width, int height, float density, bool& tall) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float wide = std::min(w / kRefWidth, h / kRefHeight);
  const float narrow = std::min(w / kTallWidth, h / kTallHeight);
  tall = narrow > wide;
  const float fit = tall ? narrow : wide;
  // A finger's least, as long as the reference's width still fits: the canvas then grows
  // shorter than the reference, which every screen is laid out to allow.
  const float finger = std::max(density, 0.1f) * kFingerScale;
  // At 844 x 390 and density 1 the fit is 390 / 720 = 0.54, but the finger's 0.65 is below the
  // width limit 844 / 1280 = 0.66, so the scale is 0.65 and the canvas 600 reference pixels high.
  return std::max(fit, std::min(finger, w / (tall ? kTallWidth : kRefWidth)));
}

void UiLayout::build(const SceneIndex& index, const Animator* poses, int width, int height, float density) {
  elements_.clear();
  width_ = width;
  height_ = height;
  density_ = density > 0 ? density : 1;
  scale_ = scaleFor(width, height, density_, tall_);
  const auto& objs = index.objects();

  // Children of each UI element (and of the window, -1), in scene order.
  std::vector<std::vector<int>> kids(objs.size());
  std::vector<int> roots;
  for (size_t i = 0; i < objs.size(); ++i) {
    const ObjectParts& p = objs[i];
    // Leaving an element out drops its subtree too: its children still go into its `kids` entry,
    // but `place` never visits it, so that entry is not read.
    if (!p.rect || !p.object->shown()) continue;
    if (p.uiParent < 0)
      roots.push_back(static_cast<int>(i));
    else
      kids[static_cast<size_t>(p.uiParent)].push_back(static_cast<int>(i));
  }
  auto byLayer = [&objs](std::vector<int>& v) {
    std::stable_sort(v.begin(), v.end(), [&objs](int x, int y) {
      return objs[static_cast<size_t>(x)].rect->layer < objs[static_cast<size_t>(y)].rect->layer;
    });
  };

  struct Frame {
    Affine2 m;
    Vec2 half;
  };
  Affine2 window;
  window.tx = static_cast<float>(width) * 0.5f;
  window.ty = static_cast<float>(height) * 0.5f;
  Frame root{window, {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f}};

  auto place = [&](auto&& self, int i, const Frame& parent, int depth) -> void {
    const ObjectParts& p = objs[static_cast<size_t>(i)];
    const bool own = tall_ && p.tallRect;
    const Vec2 anchor = own ? p.tallRect->anchor : p.rect->anchor;
    const Vec2 offset = own ? p.tallRect->offset : p.rect->offset;
    const Vec2 want = own ? p.tallRect->size : p.rect->size;
    Vec2 size = want * scale_;
    // With a parent 200 wide and a scale of 0.5, a wanted width of -20 gives 200 - 10 = 190.
    if (want.x <= 0) size.x = parent.half.x * 2 + want.x * scale_;
    if (want.y <= 0) size.y = parent.half.y * 2 + want.y * scale_;
    size = glm::max(size, Vec2(0, 0));
    // The anchor is a point in the parent, and the element's centre goes there: anchor x 1 with a
    // parent half width of 640 gives 0.5 * 640 * 2 = 640, the right edge.
    Vec2 centre = (anchor - Vec2(0.5f, 0.5f)) * parent.half * 2.0f + offset * scale_;
    const Transform& t = p.object->transform();
    float angle = rollOf(t.localRotation());
    Vec2 s{t.localScale().x, t.localScale().y};
    if (const Pose* pose = poses ? poses->pose(p.object) : nullptr) {
      angle += rollOf(pose->rotation);
      s *= Vec2(pose->scale.x, pose->scale.y);
      centre += Vec2(pose->offset.x, pose->offset.y) * scale_;  // reference pixels
    }
    float ca = std::cos(angle), sa = std::sin(angle);
    Affine2 local{ca * s.x, sa * s.x, -sa * s.y, ca * s.y, centre.x, centre.y};
    // Objects without a UiRect between this element and its UI parent move,
    // turn and scale it with their transforms (positions in reference pixels).
    Affine2 between;
    // Walks outwards from the nearest object, putting each map in front of those gathered so far,
    // so the innermost applies first. For an element directly on the window, uiParent is negative
    // and the walk ends at the top of the scene.
    for (int up = p.parent; up >= 0 && up != p.uiParent; up = objs[static_cast<size_t>(up)].parent) {
      const Transform& it = objs[static_cast<size_t>(up)].object->transform();
      float ia = rollOf(it.localRotation()), ic = std::cos(ia), is = std::sin(ia);
      Vec2 isc{it.localScale().x, it.localScale().y};
      Vec2 ip = Vec2(it.localPosition().x, it.localPosition().y) * scale_;
      between = Affine2{ic * isc.x, is * isc.x, -is * isc.y, ic * isc.y, ip.x, ip.y}.then(between);
    }
    UiElement e;
    e.index = i;
    // Points into the index's object list, so the elements hold good only while that list stays in
    // place.
    e.parts = &p;
    e.toScreen = parent.m.then(between).then(local);
    e.half = size * 0.5f;
    e.depth = depth;
    elements_.push_back(e);
    Frame mine{e.toScreen, e.half};
    auto& mineKids = kids[static_cast<size_t>(i)];
    byLayer(mineKids);
    for (int k : mineKids) self(self, k, mine, depth + 1);
  };
  byLayer(roots);
  for (int i : roots) place(place, i, root, 0);
}

namespace {

bool catchesPointer(const ObjectParts& p) {
  if (p.button) return true;
  if (p.picture && p.picture->enabled() && (p.picture->color.a > 0 || p.picture->texture)) return true;
  for (auto* m : p.meshes)
    if (m->enabled()) return true;
  return false;
}

// Tests along the element's own axes, so a turned element is hit by its true shape and not its
// bounds; the edge counts as inside.
bool inside(const UiElement& e, Vec2 pt) {
  auto local = e.toScreen.invert(pt);
  return local && std::fabs(local->x) <= e.half.x && std::fabs(local->y) <= e.half.y;
}

}  // namespace

float noticeBandY(const UiLayout& layout, float halfW, float halfH) {
  const float w = static_cast<float>(layout.width()), h = static_cast<float>(layout.height());
  const float top = h - 60 * layout.scale();
  std::vector<WindowRect> buttons;
  for (const UiElement& e : layout.elements())
    if (e.parts->button && e.parts->button->clickable())
      if (auto r = layout.rectOf(e.parts->object)) buttons.push_back(*r);
  const float step = 8 * layout.scale();
  // At scale 1 in a window 720 high the centres tried are 660, 652, 644 and so on, until the band
  // would cross the bottom edge.
  for (float y = top; y - halfH >= 0; y -= step) {
    // The band in window rectangle terms (origin top-left).
    WindowRect band{w / 2 - halfW, h - y - halfH, 2 * halfW, 2 * halfH};
    bool clear = true;
    for (const WindowRect& b : buttons)
      if (b.x < band.x + band.w && band.x < b.x + b.w && b.y < band.y + band.h && band.y < b.y + b.h)
        clear = false;
    if (clear) return y;
  }
  return top;
}

UiLayout::Hit UiLayout::hitTest(float x, float y) const {
  Vec2 pt{x, static_cast<float>(height_) - y};
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    const UiElement& e = *it;
    // The first element that catches the point settles the result, even without a button; what is
    // drawn beneath it is not looked at.
    if (!catchesPointer(*e.parts) || !inside(e, pt)) continue;
    // The button on the element or on its nearest ancestor takes the press.
    for (const UiElement* up = &e; up;) {
      if (up->parts->button) return {up->parts->button, false};
      int parent = up->parts->uiParent;
      // Stays null and ends the walk when the parent index is negative, as no element has such an
      // index.
      up = nullptr;
      for (auto& cand : elements_)
        if (cand.index == parent) up = &cand;
    }
    return {nullptr, true};
  }
  return {};
}

const UiElement* UiLayout::elementOf(const SceneObject* object) const {
  for (auto& e : elements_)
    if (e.parts->object == object) return &e;
  return nullptr;
}

bool UiLayout::contains(const SceneObject* object, float x, float y) const {
  const UiElement* e = elementOf(object);
  return e && inside(*e, {x, static_cast<float>(height_) - y});
}

std::optional<WindowRect> UiLayout::rectOf(const SceneObject* object) const {
  const UiElement* e = elementOf(object);
  if (!e) return std::nullopt;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // A 20 x 20 square turned by 45 degrees reaches about 14.1 each way, so its bounds are about
  // 28.3 wide. The largest y is the top edge, hence y1 in the flip.
  for (Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
    Vec2 p = e->toScreen.apply(c * e->half);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return WindowRect{x0, static_cast<float>(height_) - y1, x1 - x0, y1 - y0};
}

}  // namespace sc

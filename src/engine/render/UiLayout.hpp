#pragma once
// Where every UI element sits on the window this frame, in draw order, and
// which button a pointer at a window point reaches.
//
// Placement: an object's UiRect is anchored within its nearest ancestor's
// UiRect (or the window); sizes and offsets are pixels of a reference canvas,
// scaled to the window; a size of 0 (or less) in a dimension fills the parent
// in that dimension (less that many pixels). A window wider than tall is laid
// out for the wide reference (1280x720), a taller one for the tall reference
// (600x1280), where an element's TallRect, when it has one, takes the place of
// its UiRect's anchor, offset and size. The scale fits the reference into the
// window, but one reference pixel never shrinks below kFingerScale CSS pixels
// (the screen's pixel density tells how many window pixels those are) while the
// reference's width still fits: on a phone the canvas grows shorter instead of
// the buttons smaller than a finger.
// The object's own z rotation and x/y scale (and its animation pose) turn
// and scale the element about its centre, children included.
//
// Order: a parent draws before its children; siblings draw by UiRect.layer,
// then in scene order; a subtree draws as a whole.

#include <optional>
#include <vector>

#include "platform/Math.hpp"

namespace sc {

class Animator;
class SceneIndex;
class SceneObject;
class PushButton;
struct ObjectParts;

/// Maps an element's centred local pixels to window pixels (origin bottom-left, y up).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 then(const Affine2& inner) const;  // this * inner
  std::optional<Vec2> invert(Vec2 p) const;
  /// Length of a unit of local x on the screen.
  float scaleX() const;
};

struct UiElement {
  int index = -1;  // in the SceneIndex
  const ObjectParts* parts = nullptr;
  Affine2 toScreen;
  Vec2 half{0, 0};  // half size in local pixels
  int depth = 0;    // nesting depth
};

/// A window rectangle, origin top-left, y down (as window events report points).
struct WindowRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class UiLayout {
 public:
  static constexpr float kRefWidth = 1280, kRefHeight = 720;
  static constexpr float kTallWidth = 600, kTallHeight = 1280;
  /// The fewest CSS pixels one reference pixel takes: a control of 68 reference pixels stays
  /// 44 CSS pixels, the usual least for a finger.
  static constexpr float kFingerScale = 0.65f;

  /// Lays out the shown UI of `index` for a `width` x `height` pixel window of `density`
  /// window pixels per CSS pixel.
  void build(const SceneIndex& index, const Animator* poses, int width, int height, float density = 1);
  const std::vector<UiElement>& elements() const { return elements_; }
  /// Reference pixels to window pixels.
  float scale() const { return scale_; }
  /// Whether the tall reference (and the elements' TallRects) were used.
  bool tall() const { return tall_; }
  /// Window pixels per CSS pixel, as given to build().
  float density() const { return density_; }
  /// The scale and whether the tall reference applies, for a `width` x `height` window of `density`.
  static float scaleFor(int width, int height, float density, bool& tall);
  int width() const { return width_; }
  int height() const { return height_; }

  struct Hit {
    PushButton* button = nullptr;  // the button reached (it may not be clickable)
    bool blocked = false;          // something without a button caught the point
  };
  /// What a pointer at window point (x, y) (origin top-left) reaches: the topmost
  /// element under it that catches pointers, and the button on it or its ancestors.
  Hit hitTest(float x, float y) const;
  /// Whether window point (x, y) lies on the element of `object`.
  bool contains(const SceneObject* object, float x, float y) const;
  /// Window rectangle (axis-aligned bounds) of the element of `object`, if laid out.
  std::optional<WindowRect> rectOf(const SceneObject* object) const;
  /// The element of `object`, if laid out.
  const UiElement* elementOf(const SceneObject* object) const;

 private:
  std::vector<UiElement> elements_;
  float scale_ = 1, density_ = 1;
  bool tall_ = false;
  int width_ = 0, height_ = 0;
};

/// Where a notice band of `halfW` x `halfH` window pixels, centred across the window,
/// goes so that it hides no clickable button: the height of its centre above the
/// window's bottom edge, tried from the top down; the top place when every place hides one.
float noticeBandY(const UiLayout& layout, float halfW, float halfH);

}  // namespace sc

#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace sc {

/// Places a UI element on the canvas: anchored to the window, sized in
/// pixels of the 1280x720 reference and scaled with the window.
class UiRect : public Component {
  SC_COMPONENT(UiRect)
 public:
  Vec2 anchor{0.5f, 0.5f};  // point of the parent rect, 0..1 from bottom-left
  Vec2 offset{0, 0};        // centre offset from the anchor, reference pixels
  Vec2 size{100, 40};       // reference pixels
  int layer = 0;            // higher draws later and is hit-tested first
};

}  // namespace sc

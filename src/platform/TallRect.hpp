#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace sc {

/// Places a UI element in a tall window (taller than wide), in pixels of the
/// 600x1280 tall reference, instead of its UiRect's anchor, offset and size;
/// its layer stays the UiRect's. An element without one keeps its UiRect there too.
class TallRect : public Component {
  SC_COMPONENT(TallRect)
 public:
  Vec2 anchor{0.5f, 0.5f};  // point of the parent rect, 0..1 from bottom-left
  Vec2 offset{0, 0};        // centre offset from the anchor, reference pixels
  Vec2 size{100, 40};       // reference pixels; 0 or less fills the parent less that much
};

}  // namespace sc

#pragma once
// The small map of the level screen: put on a UI object (with a UiRect); the
// UI pass draws it in that rectangle, in UI order, so panels cover it.
//
// It keeps north (+z) up and east (+x) to the right rather than turning with
// the cart: the town's roads run north-south and east-west, so they stay
// straight bars a player learns at a glance (and clip exactly to the map's
// square), the checkpoints do not swing about in every turn, and the
// turning cart arrow shows which way the cart faces — the chase camera
// already gives the view that turns with the cart.
//
// Shown while its object is shown and the stored setting "ShowMap" says so
// (1 shown, 0 hidden, never written: shown); read at every frame it draws.

#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace sc {

class RoadMap : public Component {
  SC_COMPONENT(RoadMap)
 public:
  std::vector<float> roads;  // axis-aligned road rectangles, world units: x0, z0, x1, z1 each
  std::vector<float> edges;  // the town's edge (no cart passes it), rectangles as `roads`
  float span = 90;           // world units from the cart to the map's edge
  Color ground{0.10f, 0.14f, 0.24f, 0.82f};
  Color road{0.78f, 0.80f, 0.86f, 1};
  Color edge{0.55f, 0.75f, 1.0f, 1};

  /// The stored setting's key.
  static constexpr const char* kKey = "ShowMap";
  /// Whether the stored setting shows the map.
  static bool wanted();
  /// Flips the stored setting (the map key).
  static void toggle();
};

}  // namespace sc

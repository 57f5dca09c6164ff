#pragma once
// The small map of the level screen: put on a UI object (with a UiRect); the
// UI pass draws it in that rectangle, in UI order, so panels cover it.
//
// It turns with the cart: the cart's heading points up the map, as it points
// up the screen in both views, so a turn on the map is a turn of the wheel the
// same way. The town's roads then swing about the cart; a small N on the
// map's edge shows north. The player's option to keep north up (PlayerOptions)
// keeps north (+z) up and east (+x) to the right instead, with the cart's
// arrow turning.
//
// Shown while its object is shown and the player's options show the map; both
// options are asked at every frame it draws, so a change shows at once.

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

  /// Whether the player's options show the map (shown when nothing answers).
  static bool wanted();
  /// Flips the player's choice to show the map (the map key).
  static void toggle();
  /// Whether the player's options keep north up (otherwise the map turns with the cart).
  static bool northUp();

  /// World places on the map: pixels from its centre (x right, y up).
  struct Frame {
    Vec2 at{0, 0};               // the cart, world x and z
    Vec2 right{1, 0}, up{0, 1};  // the world directions (x, z) the map's right and up show
    float perUnit = 1;           // pixels a world unit
    /// Where world point (x, z) lies on the map.
    Vec2 operator()(Vec2 world) const {
      Vec2 d = world - at;
      return Vec2(glm::dot(d, right), glm::dot(d, up)) * perUnit;
    }
  };
  /// The frame for a cart at world (x, z) `at` heading `heading` radians (clockwise from north).
  static Frame frame(Vec2 at, float heading, bool northUp, float perUnit);
};

}  // namespace sc

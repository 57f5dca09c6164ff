#include "engine/render/RoadMap.hpp"

#include <cmath>

#include "platform/Services.hpp"
#include "platform/PlayerOptions.hpp"

namespace sc {

bool RoadMap::wanted() {
  const PlayerOptions* o = services().options;
  return !o || o->mapShown();
}

void RoadMap::toggle() {
  if (PlayerOptions* o = services().options) o->setMapShown(!o->mapShown());
}

bool RoadMap::northUp() {
  const PlayerOptions* o = services().options;
  return o && o->mapNorthUp();
}

RoadMap::Frame RoadMap::frame(Vec2 at, float heading, bool northUp, float perUnit) {
  Frame f;
  f.at = at;
  f.perUnit = perUnit;
  if (!northUp) {
    // The heading up the map: its forward (sin, cos) shows up, the cart's right shows right.
    f.up = Vec2(std::sin(heading), std::cos(heading));
    f.right = Vec2(f.up.y, -f.up.x);
  }
  return f;
}

SC_REGISTER(RoadMap) {
  SC_FIELD(roads);
  SC_FIELD(edges);
  SC_FIELD(span);
  SC_FIELD(ground);
  SC_FIELD(road);
  SC_FIELD(edge);
}

}  // namespace sc

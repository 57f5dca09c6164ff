#include "engine/render/RoadMap.hpp"

#include <cmath>

#include "platform/Services.hpp"
#include "platform/SettingsStore.hpp"

namespace sc {

bool RoadMap::wanted() {
  SettingsStore* s = services().store;
  return !s || !s->hasKey(kKey) || s->readInt(kKey) != 0;
}

void RoadMap::toggle() {
  if (SettingsStore* s = services().store) s->writeInt(kKey, wanted() ? 0 : 1);
}

bool RoadMap::northUp() {
  SettingsStore* s = services().store;
  return s && s->hasKey(kNorthUpKey) && s->readInt(kNorthUpKey) == 1;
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

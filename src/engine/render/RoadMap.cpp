#include "engine/render/RoadMap.hpp"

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

SC_REGISTER(RoadMap) {
  SC_FIELD(roads);
  SC_FIELD(edges);
  SC_FIELD(span);
  SC_FIELD(ground);
  SC_FIELD(road);
  SC_FIELD(edge);
}

}  // namespace sc

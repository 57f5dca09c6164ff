#include "world/TrafficPaths.hpp"

#include "platform/SceneObject.hpp"

sc::Vec3 TrafficPaths::GetNodepos(int32_t id) { return nodes[static_cast<size_t>(id)]->position(); }

SC_REGISTER(TrafficPaths) {
  SC_FIELD(nodes);
  SC_METHOD(GetNodepos);
}

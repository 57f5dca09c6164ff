/*
 * Looks up a waypoint's position by index and gives the zero vector where the looked-up pointer is
 * null.
 */
#include "world/TrafficPaths.hpp"

#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

sc::Vec3 TrafficPaths::GetNodepos(int32_t id) {
  sc::Transform* node = sc::entry(nodes, id, "TrafficPaths.nodes");
  return node ? node->position() : sc::Vec3{};
}

SC_REGISTER(TrafficPaths) {
  SC_FIELD(nodes);
  SC_METHOD(GetNodepos);
}

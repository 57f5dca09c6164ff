#pragma once
// A traffic path: waypoints in driving order.

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

class TrafficPaths : public sc::Component {
  SC_COMPONENT(TrafficPaths)
 public:
  std::vector<sc::Transform*> nodes;  // the waypoints in driving order

  /// World position of waypoint `id`, scene units.
  sc::Vec3 GetNodepos(int32_t id);
};

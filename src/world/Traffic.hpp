#pragma once
// A scenery vehicle that drives straight at each waypoint of its path in
// turn and parks at the last one.

#include <cstdint>

#include "platform/Component.hpp"

class TrafficPaths;

class Traffic : public sc::Component {
  SC_COMPONENT(Traffic)
 public:
  TrafficPaths* path = nullptr;
  float ReachDistance = 1;  // reached when the squared distance is at most this, units^2
  bool draw = false;
  float speed = 5;         // units per second
  float rot = 10;          // turning fraction per second
  int32_t CurrNodeID = 0;  // waypoint being driven to
  bool nega = false;       // past the end: reaching a waypoint no longer advances
  bool once = false;       // past the end: the step back has been made

  void onFirstRun() override;
  void everyFrame() override;

  /// Heads for the next waypoint; stays on the last one at the end of the path.
  void ChangeDestNode();
  /// Does nothing.
  void ChangeDestNegNode();
};

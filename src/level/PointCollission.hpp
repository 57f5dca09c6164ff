#pragma once
// A checkpoint of a route: entering it moves the route on to the next one.

#include <cstdint>

#include "platform/Component.hpp"

class PointCollission : public sc::Component {
  SC_COMPONENT(PointCollission)
 public:
  int32_t index = 0;  // the shared route index during the last entry

  void onTriggerEntry(const sc::Contact& contact) override;
};

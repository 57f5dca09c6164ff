#pragma once
#include "platform/Component.hpp"

namespace sc {

/// An endless static ground plane through its object's position, facing
/// the object's up axis; bodies and carts rest on it. Takes part while shown
/// and enabled.
class GroundPlane : public Component {
  SC_COMPONENT(GroundPlane)
};

}  // namespace sc

#pragma once
// Turns an arrow toward the route's current checkpoint.

#include <vector>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class ArrowRotation : public sc::Component {
  SC_COMPONENT(ArrowRotation)
 public:
  std::vector<sc::SceneObject*> ObjectPosition;  // not read

  void everyFrame() override;
};

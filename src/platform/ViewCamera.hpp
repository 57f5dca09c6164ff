#pragma once
#include "platform/Component.hpp"

namespace sc {

/// A camera; the shown camera with the highest priority draws the view.
class ViewCamera : public Component {
  SC_COMPONENT(ViewCamera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  int priority = 0;
  float nearPlane = 0.3f, farPlane = 1200;  // scene units
};

}  // namespace sc

#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace sc {

/// A light; enabled means lit.
class LightSource : public Component {
  SC_COMPONENT(LightSource)
 public:
  std::string kind = "point";  // "point" or "directional"
  Color color{1, 0.9f, 0.7f, 1};
  float intensity = 1;
  float range = 10;  // scene units (point lights)
};

}  // namespace sc

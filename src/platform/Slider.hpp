#pragma once
#include "platform/Component.hpp"

namespace sc {

/// A UI slider showing a value between its bounds.
class Slider : public Component {
  SC_COMPONENT(Slider)
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 10;
};

}  // namespace sc

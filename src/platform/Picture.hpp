#pragma once
#include "platform/Asset.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace sc {

/// A UI image with a colour and an optional texture.
class Picture : public Component {
  SC_COMPONENT(Picture)
 public:
  Color color{1, 1, 1, 1};
  Texture* texture = nullptr;
  float corner = 0;  // rounded-corner radius in reference pixels
};

}  // namespace sc

#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace sc {

/// A UI text.
class TextLabel : public Component {
  SC_COMPONENT(TextLabel)
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float size = 28;               // pixels at the 1280x720 reference size
  std::string align = "center";  // "left", "center" or "right"
  bool bold = false;
};

}  // namespace sc

#pragma once
#include "platform/Component.hpp"

namespace sc {

/// The visible body of an animated figure; disabling it hides the figure
/// while its object stays.
class SkinnedFigure : public Component {
  SC_COMPONENT(SkinnedFigure)
};

}  // namespace sc

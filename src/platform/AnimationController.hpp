#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/Component.hpp"

namespace sc {

/// Drives an object's procedural animation through named parameters.
/// Disabling it stops the animation.
class AnimationController : public Component {
  SC_COMPONENT(AnimationController)
 public:
  /// Degrees per second of the "spin" style at rate 1; it turns clockwise on the screen.
  static constexpr float kSpinDegreesPerSecond = 540.0f;

  std::string style;  // which procedural animation: "deer", "walk", "spin", "pulse", ...
  float rate = 1;     // speed factor of the animation

  /// Sets boolean parameter `name`.
  void setFlag(std::string_view name, bool v) { flags_[std::string(name)] = v; }
  /// Value of boolean parameter `name` (false when never set).
  bool flag(std::string_view name) const {
    auto it = flags_.find(std::string(name));
    return it != flags_.end() && it->second;
  }
  /// Fires trigger `name` (counted until the animation consumes it).
  void setTrigger(std::string_view name) { ++triggers_[std::string(name)]; }
  /// Times trigger `name` was fired and not yet consumed.
  int triggerCount(std::string_view name) const {
    auto it = triggers_.find(std::string(name));
    return it == triggers_.end() ? 0 : it->second;
  }
  /// Consumes one firing of trigger `name`; false when none is pending.
  bool consumeTrigger(std::string_view name) {
    auto it = triggers_.find(std::string(name));
    if (it == triggers_.end() || it->second == 0) return false;
    --it->second;
    return true;
  }
  float phase = 0;  // animation clock, seconds; advanced by the renderer while enabled

 private:
  std::map<std::string, bool> flags_;
  std::map<std::string, int> triggers_;
};

}  // namespace sc

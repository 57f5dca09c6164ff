#pragma once
#include <string_view>

namespace sc {

/// On-screen touch controls: axis values by axis and control name.
class TouchControls {
 public:
  virtual ~TouchControls() = default;
  /// Value -1..1 of axis `axis` ("Vertical", "Horizontal") of control `control`.
  virtual float axis(std::string_view axis, std::string_view control) const = 0;
  /// Sets an axis (driver, on-screen buttons).
  virtual void setAxis(std::string_view axis, std::string_view control, float value) = 0;
};

}  // namespace sc

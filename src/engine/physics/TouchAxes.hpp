#pragma once
// The on-screen touch controls as the engine keeps them: one value per
// (axis, control) pair, set by on-screen buttons or the driver's `axis`.

#include <string>
#include <string_view>
#include <vector>

#include "platform/TouchControls.hpp"

namespace sc {

class TouchAxes final : public TouchControls {
 public:
  /// Value -1..1 of `axis` of `control`; 0 for a pair never set.
  float axis(std::string_view axis, std::string_view control) const override;
  /// Sets `axis` of `control`, clamped to -1..1 (not a number reads as 0).
  void setAxis(std::string_view axis, std::string_view control, float value) override;
  /// Sets every axis back to 0.
  void clear();

 private:
  struct Entry {
    std::string axis, control;
    float value;
  };
  std::vector<Entry> entries_;
};

}  // namespace sc

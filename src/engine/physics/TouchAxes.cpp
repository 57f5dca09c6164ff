/*
 * Keeps touch values in a list searched by axis and control name; entries are overwritten or
 * zeroed but stay in the list.
 */
#include "engine/physics/TouchAxes.hpp"

#include <cmath>

namespace sc {

float TouchAxes::axis(std::string_view axis, std::string_view control) const {
  for (const Entry& e : entries_)
    if (e.axis == axis && e.control == control) return e.value;
  return 0;
}

void TouchAxes::setAxis(std::string_view axis, std::string_view control, float value) {
  // NaN passes through both comparisons of the clamp, so it is replaced first.
  if (std::isnan(value)) value = 0;
  value = value < -1 ? -1 : (value > 1 ? 1 : value);
  for (Entry& e : entries_) {
    if (e.axis == axis && e.control == control) {
      e.value = value;
      return;
    }
  }
  entries_.push_back({std::string(axis), std::string(control), value});
}

void TouchAxes::clear() {
  for (Entry& e : entries_) e.value = 0;
}

}  // namespace sc

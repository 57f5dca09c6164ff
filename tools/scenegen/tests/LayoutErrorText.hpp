#pragma once
// The generator's tests read a layout fault by its message.

#include <functional>
#include <string>

#include "Layout.hpp"

namespace scenegen {

/// Runs `f` and returns the message of the LayoutError it throws ("" when none).
inline std::string layoutError(const std::function<void()>& f) {
  try {
    f();
  } catch (const LayoutError& e) {
    return e.what();
  }
  return "";
}

}  // namespace scenegen

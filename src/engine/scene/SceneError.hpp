#pragma once
// The failure of a scene load: its text names the file, the place and the
// fault. The loader throws it; the runtime lets it through to whoever asked
// for the load.

#include <stdexcept>

namespace sc {

/// A failure that names the file, the place and the fault.
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace sc

#include <iostream>

#include "engine/app/Host.hpp"

namespace sc {

// The windowed main loop comes with the window and renderer.
int Host::runWindowed() {
  std::cerr << "santa-cart: this build has no window yet; run it with --headless\n";
  return 2;
}

}  // namespace sc

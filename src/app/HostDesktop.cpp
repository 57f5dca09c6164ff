// The windowed run on a desktop: the loop runs frames until the game or the
// window asks to quit.
#include <memory>

#include "app/HostWindow.hpp"
#include "engine/driver/Driver.hpp"

namespace sc {

int Host::runLoop(std::unique_ptr<Windowed> window) {
  Windowed& w = *window;
  int status = 0;
  if (!beginWindowed(w, true, status)) return status;
  // The game goes on for the player until it or the window asks to quit.
  while (!quitRequested()) stepWindowed(w, options_.vsync);
  if (quitRequested()) status = quitCode();
  status = finishStore(status);
  driver_.reset();
  return status;
}

}  // namespace sc

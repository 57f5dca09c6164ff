// The windowed run in a browser tab: the page's animation frames drive the
// loop (HostBrowser.cpp), so this returns at once.
#include <memory>

#include "app/HostWindow.hpp"
#include "engine/driver/Driver.hpp"

namespace sc {

int Host::runLoop(std::unique_ptr<Windowed> window) { return runInBrowser(std::move(window)); }

}  // namespace sc

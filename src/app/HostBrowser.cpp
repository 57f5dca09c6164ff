// The windowed run in a browser tab: the page's animation frames drive the
// loop, a driver script runs one line per frame (so the page shows its
// progress), and the data folder is written back to the browser's storage
// after every frame that changed it.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/HostWindow.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/driver/Driver.hpp"
#include "engine/web/BrowserPage.hpp"

namespace sc {

namespace {

// The script's lines, read at once: the page's files are all in memory.
struct ScriptLines {
  std::vector<std::string> lines;
  size_t next = 0;
  bool failed = false;
};

}  // namespace

int Host::runInBrowser(std::unique_ptr<Windowed> window) {
  int status = 0;
  if (!beginWindowed(*window, false, status)) return status;
  auto script = std::make_shared<ScriptLines>();
  if (driver_) {
    std::ifstream in(options_.script);
    if (!in) {
      std::cerr << "santa-cart: cannot read script '" << options_.script << "'\n";
      driver_.reset();
      return 2;
    }
    for (std::string line; std::getline(in, line);) script->lines.push_back(line);
  }
  window->dataKept = runtime().addFrameEndListener([this] { web::persistDataFolder(dataDir_); });
  std::shared_ptr<Windowed> w(std::move(window));
  web::handMainLoop([this, w, script]() mutable {
    if (!quitRequested()) {
      if (driver_ && script->next < script->lines.size()) {
        size_t n = script->next++;
        if (!driver_->runLine(script->lines[n], static_cast<int>(n + 1))) script->failed = true;
      } else {
        stepWindowed(*w, false);  // the browser paces the frames
      }
      if (!quitRequested()) return true;
    }
    int status = finishStore(quitCode());
    driver_.reset();
    w.reset();
    web::persistDataFolder(dataDir_);
    std::cout << "santa-cart: ended with status " << status << std::endl;
    return false;
  });
  return 0;
}

}  // namespace sc

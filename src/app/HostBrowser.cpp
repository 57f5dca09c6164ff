// The windowed run in a browser tab: the page's animation frames drive the
// loop, a driver script runs one line per frame (so the page shows its
// progress; the page's tests may give more lines after it), and the data folder is written back to the browser's storage
// after every frame that changed it. What the page saw between frames comes
// in at the start of each: texts for the player, and the tab put away (which
// pauses a level, as the pause button would).
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HostWindow.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/driver/Driver.hpp"
#include "engine/web/BrowserPage.hpp"
#include "engine/window/KeyActions.hpp"
#include "platform/PushButton.hpp"
#include "platform/SceneObject.hpp"

namespace sc {

namespace {

// The script's lines, read at once: the page's files are all in memory.
struct ScriptLines {
  std::vector<std::string> lines;
  size_t next = 0;
  bool failed = false;
};

// A tab is left the way every page is (closed, or the phone's back and home); a page cannot
// close a tab it did not open. So the menus' exit buttons, which open the question whose yes
// quits the app, are not shown in a tab.
class NoExitInTab final : public System {
 public:
  void sceneLoaded(Scene& scene) override {
    for (SceneObject* o : scene.objects()) {
      PushButton* b = o->find<PushButton>();
      if (!b) continue;
      for (const Binding& binding : b->onClick)
        if (binding.method && binding.method->name == "Exit") o->hide();
    }
  }
};

}  // namespace

int Host::runLoop(std::unique_ptr<Windowed> window) {
  auto noExit = std::make_shared<NoExitInTab>();
  Registration noExitOn = runtime().addSystem(noExit.get());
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
  // WebGL draws apart from the page: only the time between animation frames shows its cost.
  window->renderer->setPacedFrames(true);
  std::shared_ptr<Windowed> w(std::move(window));
  auto kept = std::make_shared<Registration>(std::move(noExitOn));
  web::handMainLoop([this, w, script, noExit, kept]() mutable {
    if (!quitRequested()) {
      while (auto text = web::takePageNotice()) tell(*text);
      // Put away while a level runs: the player comes back to its pause panel.
      if (web::takePutAway())
        if (PushButton* pause = levelPauseButton(w->renderer->layout())) pause->click();
      w->renderer->setPixelRatio(w->window->pixelRatio());
      std::optional<std::string> more;
      if (driver_ && script->next < script->lines.size()) {
        size_t n = script->next++;
        if (!driver_->runLine(script->lines[n], static_cast<int>(n + 1))) script->failed = true;
      } else if ((more = web::takeDriverLine()) && driver_) {
        driver_->runLine(*more, static_cast<int>(++script->next));
      } else {
        stepWindowed(*w, false);  // the browser paces the frames
      }
      if (!quitRequested()) return true;
    }
    int status = finishStore(quitCode());
    driver_.reset();
    kept.reset();
    w.reset();
    web::persistDataFolder(dataDir_);
    std::cout << "santa-cart: ended with status " << status << std::endl;
    web::showEnded(status);
    return false;
  });
  return 0;
}

}  // namespace sc

#include "FuzzTargets.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Host.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/driver/Driver.hpp"

namespace sc::fuzz {

namespace fs = std::filesystem;

namespace {

// Built-in components only: the game's own components are not under test here.
constexpr const char* kScene = R"({
  "assets": {"textures": {"sign": {}}, "materials": {"Sign": {"texture": "sign"}}},
  "objects": [
    {"name": "Cart", "tag": "Player", "position": [1, 0, 2],
     "components": [{"type": "BoxVolume"}, {"type": "Body"}, {"type": "Vehicle", "topSpeed": 15}]},
    {"name": "Gate", "components": [{"type": "BoxVolume", "trigger": true}]},
    {"name": "Canvas", "children": [
      {"name": "Label", "components": [{"type": "TextLabel", "text": "HELLO"}]},
      {"name": "Stop", "components": [{"type": "PushButton", "onClick": [{"target": "/Cart", "call": "killEngine"}]}]},
      {"name": "Bar", "components": [{"type": "Slider", "value": 3.5}]},
      {"name": "Hidden", "active": false, "children": [{"name": "Inner"}]}]},
    {"name": "Board", "components": [{"type": "MeshView", "material": "Sign"}]}
  ]})";

// Commands that advance time, write files or end the run: not line parsing,
// so they are replaced by ones that do nothing.
const char* const kSkipped[] = {"run", "frames", "quit", "shot", "autopilot"};

struct Session {
  Session() {
    base = fs::temp_directory_path() / ("santa-fuzz-driver-" + std::to_string(::getpid()));
    fs::create_directories(base / "assets/scenes");
    fs::create_directories(base / "assets/data");
    std::ofstream(base / "assets/scenes/Fuzz.json") << kScene;
    std::ofstream(base / "assets/data/config.json") << "{}";
    HostOptions o;
    o.dataDir = (base / "data").string();
    o.assetsDir = (base / "assets").string();
    o.scene = "Fuzz";
    host = new Host(o);
    driver = &host->makeDriver(out);
    for (const char* name : kSkipped)
      driver->addCommand(name, name, [](const std::vector<std::string>&) -> nlohmann::json { return nullptr; });
    std::ostringstream err;
    host->loadFirstScene(err);
  }
  fs::path base;
  std::ostringstream out;
  Host* host = nullptr;  // lives for the whole run
  Driver* driver = nullptr;
};

}  // namespace

void driverInput(std::string_view script) {
  static Session* s = [] {
    auto* made = new Session();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("santa-fuzz-driver-" + std::to_string(::getpid())), ec);
    });
    return made;
  }();
  // A fresh scene every 64 inputs: a load rebuilds the physics world, which
  // would otherwise cost most of each run.
  static int runs = 0;
  if (runs++ % 64 == 0) s->host->runtime().loadNow("Fuzz");
  std::istringstream in{std::string(script)};
  std::string line;
  for (int n = 1; n <= 64 && std::getline(in, line); ++n) {
    s->driver->runLine(line, n);
    // A refused line names what is wrong; an exception passed on from below ("failed: ...") is a fault.
    if (s->out.str().find("{\"error\":\"failed: ") != std::string::npos) std::abort();
    s->out.str({});
  }
}

}  // namespace sc::fuzz

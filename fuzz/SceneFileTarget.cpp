#include "FuzzTargets.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/LocalAds.hpp"
#include "engine/android/DesktopAndroid.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/headless/HeadlessAudio.hpp"
#include "engine/headless/HeadlessScreen.hpp"
#include "engine/physics/TouchAxes.hpp"
#include "engine/services/JsonConfig.hpp"
#include "engine/services/ManualClock.hpp"
#include "engine/services/SeededRandom.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/Services.hpp"

namespace sc::fuzz {

namespace fs = std::filesystem;

namespace {

// Services that keep nothing from one input to the next: a log, analytics and an app that
// forget what they are told (a million inputs would otherwise fill the memory), a store in
// memory, and scene loads that are asked for and never happen (the scene under test stays).
class QuietLog : public Log {
 public:
  void line(std::string_view) override {}
  void warning(std::string_view) override {}
};

class QuietAnalytics : public Analytics {
 public:
  void customEvent(std::string_view) override {}
  void levelStart(int32_t) override {}
  void levelComplete(int32_t) override {}
};

class QuietApp : public AppControl {
 public:
  explicit QuietApp(std::string folder) : folder_(std::move(folder)) {}
  void openAddress(std::string_view) override {}
  void quit(int) override {}
  PlatformKind platform() const override { return PlatformKind::Android; }
  std::string dataFolder() const override { return folder_; }
  std::string packageId() const override { return "com.santacart.game"; }
  bool networkReachable() const override { return true; }

 private:
  std::string folder_;
};

class MemoryStore : public SettingsStore {
 public:
  int32_t readInt(std::string_view key) override {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
  }
  void writeInt(std::string_view key, int32_t value) override {
    values.insert_or_assign(std::string(key), value);
  }
  bool hasKey(std::string_view key) override { return values.find(key) != values.end(); }
  std::map<std::string, int32_t, std::less<>> values;
};

class NeverLoad : public SceneLoadOp {
 public:
  bool done() const override { return false; }
};

class StayingScenes : public SceneLoader {
 public:
  explicit StayingScenes(Runtime& rt) : rt_(rt) {}
  void load(std::string_view) override {}
  std::shared_ptr<SceneLoadOp> loadAtNextFrame(std::string_view) override {
    return std::make_shared<NeverLoad>();
  }
  std::string current() const override { return rt_.current(); }
  SceneObject* findByTag(std::string_view tag) const override { return rt_.findByTag(tag); }
  std::vector<SceneObject*> findAllByTag(std::string_view tag) const override {
    return rt_.findAllByTag(tag);
  }
  SceneObject* findPath(std::string_view path) const override { return rt_.findPath(path); }

 private:
  Runtime& rt_;
};

// A folder for the whole run (screenshots land there), on a memory file system when there is one.
std::string runFolder() {
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  return (base / ("santa-fuzz-scene-" + std::to_string(::getpid()))).string();
}

// The game's services around one runtime, for the whole run.
struct Game {
  Game()
      : folder(runFolder()),
        app(folder),
        config(JsonConfig::Values{{"storeAppPage", "market://details?id="},
                                  {"storeAppPageWeb", "https://store.example.com/apps/details?id="},
                                  {"developerPage", "https://store.example.com/developer?id=Maker"},
                                  {"adsGameId", "3945678"}}),
        rt(folder) {
    fs::create_directories(folder);
  }
  std::string folder;
  QuietLog log;
  QuietAnalytics analytics;
  QuietApp app;
  MemoryStore store;
  SeededRandom random{7};
  ManualClock clock{LocalTime{2024, 12, 24, 10, 0, 0}};
  JsonConfig config;
  LocalAds ads;
  HeadlessAudio audio;
  HeadlessScreen screen{16, 9};  // a share pressed thousands of times encodes as many pictures
  TouchAxes touch;
  Runtime rt;
  StayingScenes scenes{rt};
};

Game& game() {
  static Game* g = [] {
    auto* made = new Game();  // lives for the whole run
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(runFolder(), ec);
    });
    return made;
  }();
  return *g;
}

// An argument of `kind` as a caller could give it; false when the scene holds no fitting one.
bool argumentFor(const MethodInfo& m, Component* c, Runtime& rt, size_t salt, Arg& out) {
  static constexpr int32_t kWholes[] = {1, 0, -1, 2, 20, 21, INT32_MAX, INT32_MIN};
  switch (m.arg) {
    case ArgKind::None:
      out = {};
      return true;
    case ArgKind::Int:
      out = kWholes[salt % std::size(kWholes)];
      return true;
    case ArgKind::Float:
      out = salt % 2 ? 1.0f : -1e30f;
      return true;
    case ArgKind::Bool:
      out = salt % 2 == 0;
      return true;
    case ArgKind::String:
      out = std::string(salt % 2 ? "" : "com.example.other");
      return true;
    case ArgKind::Object:
      out = c->object();
      return true;
    case ArgKind::Component: {
      const TypeInfo* wanted = TypeRegistry::instance().find(m.argTypeName());
      for (Component* other : rt.scene()->components())
        if (wanted && wanted->isInstance(other)) {
          out = other;
          return true;
        }
      return false;
    }
  }
  return false;
}

// How long a scene is played: frames before, components whose operations are called, frames of
// a tenth of a second after.
struct Playing {
  int framesBefore;
  size_t components;
  int framesAfter;
};
constexpr Playing kFully{30, 2000, 60};
constexpr Playing kBriefly{5, 200, 10};

// Plays the loaded scene as a hostile caller would: frames, then every operation of every
// component (with an argument of its kind) and a trigger entry by the "Player" object on each
// object, then (fully played) six seconds of game time, so that what the calls scheduled runs too.
void play(Game& g, size_t salt, const Playing& how) {
  for (int i = 0; i < how.framesBefore; ++i) g.rt.frame(1.0f / 60);
  Scene* scene = g.rt.scene();
  const std::vector<Component*> components = scene->components();
  SceneObject* player = nullptr;
  for (SceneObject* o : scene->objects())
    if (o->tag() == "Player") player = o;
  size_t n = salt;
  for (size_t k = 0; k < components.size() && k < how.components; ++k) {
    Component* c = components[k];
    if (g.rt.scene() != scene) return;  // not expected: loads never happen here
    if (c->state().destroyed) continue;
    const TypeInfo* t = TypeRegistry::instance().find(c->typeName());
    if (!t) continue;
    for (const MethodInfo& m : t->methods) {
      Arg a;
      if (!c->state().destroyed && argumentFor(m, c, g.rt, ++n, a)) m.invoke(c, a);
    }
    if (player && !c->state().destroyed)
      g.rt.deliverTrigger(c->object(), Contact{player->find<BoxVolume>(), player});
  }
  for (int i = 0; i < how.framesAfter; ++i) g.rt.frame(0.1f);
}

}  // namespace

void sceneFileInput(std::string_view text) {
  Game& g = game();
  ServiceTable previous = services();
  DesktopAndroid android(g.app, g.log);  // a fresh one: it keeps every intent sent
  services() = ServiceTable{.store = &g.store,
                            .log = &g.log,
                            .analytics = &g.analytics,
                            .app = &g.app,
                            .localClock = &g.clock,
                            .random = &g.random,
                            .config = &g.config,
                            .time = &g.rt,
                            .scenes = &g.scenes,
                            .audio = &g.audio,
                            .screen = &g.screen,
                            .touch = &g.touch,
                            .ads = &g.ads,
                            .android = &android};
  g.store.values.clear();
  g.rt.setTimeScale(1);
  try {
    g.rt.loadFromText("Fuzz", std::string(text));
    // Beyond the size of the largest shipped scene, what multiplied prefabs build repeats itself:
    // such a scene is played briefly, so it does not take most of the run.
    constexpr size_t kFullyPlayedObjects = 6000;
    const bool big = g.rt.scene()->objects().size() > kFullyPlayedObjects;
    play(g, text.size(), big ? kBriefly : kFully);
  } catch (const SceneError& e) {
    // Refused: the text must name the place, not pass on a parser's exception.
    if (std::string(e.what()).rfind("<Fuzz>: [json.exception.", 0) == 0) std::abort();
  }
  g.rt.unload();
  services() = previous;
}

}  // namespace sc::fuzz

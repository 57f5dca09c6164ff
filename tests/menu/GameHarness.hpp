#pragma once
// A runtime with every service the menu, sharing, ads and world components
// touch, replaced by test doubles; scenes come from JSON text.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/LocalAds.hpp"
#include "engine/android/DesktopAndroid.hpp"
#include "engine/core/EventSink.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/headless/HeadlessAudio.hpp"
#include "engine/headless/HeadlessScreen.hpp"
#include "engine/services/FixedApp.hpp"
#include "engine/services/JsonConfig.hpp"
#include "engine/services/ManualClock.hpp"
#include "engine/services/RecordingAnalytics.hpp"
#include "engine/services/RecordingLog.hpp"
#include "engine/services/SeededRandom.hpp"
#include "engine/store/SqliteStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "support/TempDir.hpp"

namespace sc::test {

/// Keeps every reported engine event.
struct RecordingSink : EventSink {
  void emit(const nlohmann::json& e) override { events.push_back(e); }
  /// The values of events carrying `key`, in order.
  std::vector<nlohmann::json> with(const std::string& key) const {
    std::vector<nlohmann::json> out;
    for (auto& e : events)
      if (e.contains(key)) out.push_back(e[key]);
    return out;
  }
  std::vector<nlohmann::json> events;
};

class GameHarness {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  GameHarness()
      : rt(dir.path()),
        config(JsonConfig::Values{{"storeAppPage", "market://details?id="},
                                  {"storeAppPageWeb", "https://store.example.com/apps/details?id="},
                                  {"developerPage", "https://store.example.com/developer?id=Maker"},
                                  {"adsGameId", "3945678"}}),
        android(app, log) {
    store = SqliteStore::open(dir / "data/settings.db", [this](std::string l) { log.line(l); });
    app.folder = dir / "data";
    clock.set(LocalTime{2024, 12, 24, 10, 0, 0});
    ServiceTable& s = services();
    s.store = store.get();
    s.log = &log;
    s.analytics = &analytics;
    s.app = &app;
    s.localClock = &clock;
    s.random = &random;
    s.config = &config;
    s.time = &rt;
    s.scenes = &rt;
    s.audio = &audio;
    s.screen = &screen;
    s.ads = &ads;
    s.android = &android;
    previousSink_ = eventSink();
    eventSink() = &sink;
    // An empty level scene for the menu's loads.
    writeScene("Scene_1", R"({"objects": []})");
  }
  ~GameHarness() {
    rt.unload();
    eventSink() = previousSink_;
    services() = ServiceTable{};
  }

  /// Writes scene file `name` into the runtime's scene folder.
  void writeScene(const std::string& name, const std::string& json) {
    std::ofstream(dir / (name + ".json")) << json;
  }
  /// Replaces the scene with one built from `json`, named `name`.
  void load(const std::string& json, const std::string& name = "MainMenu") { rt.loadFromText(name, json); }
  /// Runs `n` frames at 60 fps, the ads service following game time.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      rt.frame(kFrame);
      ads.update(rt.gameTime());
    }
  }
  SceneObject* object(const std::string& path) const { return rt.findPath(path); }
  template <class T>
  T* find(const std::string& path) const {
    SceneObject* o = rt.findPath(path);
    return o ? o->find<T>() : nullptr;
  }
  int32_t stored(const std::string& key) { return store->readInt(key); }
  void put(const std::string& key, int32_t v) { store->writeInt(key, v); }

  TempDir dir;
  Runtime rt;
  RecordingLog log;
  RecordingAnalytics analytics;
  SeededRandom random{7};
  ManualClock clock;
  FixedApp app;
  JsonConfig config;
  std::unique_ptr<SqliteStore> store;
  LocalAds ads;
  HeadlessAudio audio;
  HeadlessScreen screen{64, 36};
  DesktopAndroid android;
  RecordingSink sink;

 private:
  EventSink* previousSink_ = nullptr;
};

}  // namespace sc::test

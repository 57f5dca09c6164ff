#pragma once
// The level scene "Scene_1" run in process: the engine's runtime with
// recording and controllable services, at 60 frames a second.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/LocalAds.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/headless/HeadlessAudio.hpp"
#include "engine/headless/HeadlessScreen.hpp"
#include "engine/physics/TouchAxes.hpp"
#include "engine/services/FixedApp.hpp"
#include "engine/services/JsonConfig.hpp"
#include "engine/services/ManualClock.hpp"
#include "engine/services/RecordingAnalytics.hpp"
#include "engine/services/RecordingLog.hpp"
#include "engine/services/SeededRandom.hpp"
#include "engine/store/SqliteStore.hpp"
#include "platform/SceneObject.hpp"
#include "support/TempDir.hpp"

namespace sc::test {

/// Scene loads the game asks for, recorded; passed on to the runtime only when `forward` is set.
class RecordingScenes : public SceneLoader {
 public:
  explicit RecordingScenes(Runtime& rt) : rt_(rt) {}
  void load(std::string_view name) override {
    loads.emplace_back(name);
    if (forward) rt_.load(name);
  }
  std::shared_ptr<SceneLoadOp> loadAsync(std::string_view name) override { return rt_.loadAsync(name); }
  std::string current() const override { return rt_.current(); }
  SceneObject* findByTag(std::string_view tag) const override { return rt_.findByTag(tag); }
  std::vector<SceneObject*> findAllByTag(std::string_view tag) const override { return rt_.findAllByTag(tag); }
  SceneObject* findPath(std::string_view path) const override { return rt_.findPath(path); }

  std::vector<std::string> loads;
  bool forward = false;

 private:
  Runtime& rt_;
};

class LevelRig : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  LevelRig();
  ~LevelRig() override;

  /// Stores mode, level and cart, loads "Scene_1" and runs its first frame.
  void startLevel(int mode, int level, int cart = 0);
  /// Loads scene `name` from the build tree's scenes, or a scene from JSON text.
  void loadScene(const std::string& name) { rt.loadNow(name); }
  void loadText(const std::string& json) { rt.loadFromText("Test", json); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kFrame);
  }
  /// Runs `seconds` of frames.
  void run(double seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }
  /// Runs frames until `done` holds; returns the seconds it took, or -1 after `limit` seconds.
  template <class F>
  double runUntil(F done, double limit = 60) {
    for (int i = 0; i <= static_cast<int>(limit * 60); ++i) {
      if (done()) return i / 60.0;
      rt.frame(kFrame);
    }
    return -1;
  }

  SceneObject* at(const std::string& path) const {
    SceneObject* o = rt.findPath(path);
    if (!o) ADD_FAILURE() << "no object at " << path;
    return o;
  }
  bool shown(const std::string& path) const { return at(path)->shown(); }
  template <class T>
  T* comp(const std::string& path) const {
    T* c = at(path)->find<T>();
    if (!c) ADD_FAILURE() << "no such component on " << path;
    return c;
  }
  /// Delivers a trigger entry of the shown cart (tag "Player") to `path`; false when not delivered.
  bool enterByCart(const std::string& path);
  /// Delivers a trigger entry of the object at `otherPath` to `path`.
  bool enter(const std::string& path, const std::string& otherPath);
  int32_t stored(const std::string& key) { return store->readInt(key); }
  void setStored(const std::string& key, int32_t v) { store->writeInt(key, v); }

  TempDir dir;
  std::unique_ptr<SqliteStore> store;
  RecordingLog log;
  RecordingAnalytics analytics;
  SeededRandom random{11};
  HeadlessAudio audio;
  HeadlessScreen screen{1280, 720};
  FixedApp app;
  TouchAxes touch;
  LocalAds ads;
  ManualClock clock;
  JsonConfig config{JsonConfig::Values{{"adsGameId", "3945678"}}};
  Runtime rt;
  RecordingScenes scenes{rt};
};

}  // namespace sc::test

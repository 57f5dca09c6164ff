#pragma once
// The game run in process at 60 frames a second: the engine's runtime with
// every service slot filled by a recording or controllable double. The slots
// and the event sink in place before are put back when the rig ends.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ads/LocalAds.hpp"
#include "engine/android/DesktopAndroid.hpp"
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
#include "menu/StoredOptions.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "support/CapturedEvents.hpp"
#include "support/TempDir.hpp"

namespace sc::test {

/// Scene loads the game asks for, recorded; a synchronous one reaches the runtime only when `forward` is set.
class RecordingScenes : public SceneLoader {
 public:
  explicit RecordingScenes(Runtime& rt) : rt_(rt) {}
  void load(std::string_view name) override {
    loads.emplace_back(name);
    if (forward) rt_.load(name);
  }
  std::shared_ptr<SceneLoadOp> loadAtNextFrame(std::string_view name) override {
    return rt_.loadAtNextFrame(name);
  }
  std::string current() const override { return rt_.current(); }
  SceneObject* findByTag(std::string_view tag) const override { return rt_.findByTag(tag); }
  std::vector<SceneObject*> findAllByTag(std::string_view tag) const override {
    return rt_.findAllByTag(tag);
  }
  SceneObject* findPath(std::string_view path) const override { return rt_.findPath(path); }

  std::vector<std::string> loads;
  bool forward = false;

 private:
  Runtime& rt_;
};

class GameRig {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  /// Scene files come from scenes/ beside the program in the build tree, hand-written and generated.
  GameRig();
  virtual ~GameRig();
  GameRig(const GameRig&) = delete;
  GameRig& operator=(const GameRig&) = delete;

  /// Stores mode, level and cart, loads "Scene_1" and runs its first frame.
  void startLevel(int mode, int level, int cart = 0);
  /// Loads scene file `name` now.
  void loadScene(const std::string& name) { rt.loadNow(name); }
  /// Replaces the scene with one built from JSON text, named `name`.
  void loadText(const std::string& json, const std::string& name = "Test") { rt.loadFromText(name, json); }

  /// Runs `n` frames, the ads service following game time.
  void frames(int n);
  /// Runs `seconds` of frames.
  void run(double seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }
  /// Runs frames until `done` holds; returns the seconds it took, or -1 after `limit` seconds.
  template <class F>
  double runUntil(F done, double limit = 60) {
    for (int i = 0; i <= static_cast<int>(limit * 60); ++i) {
      if (done()) return i / 60.0;
      frames(1);
    }
    return -1;
  }

  /// The object at `path`, or null.
  SceneObject* object(const std::string& path) const { return rt.findPath(path); }
  /// The object at `path`; a test failure when there is none.
  SceneObject* at(const std::string& path) const;
  /// The component T on the object at `path`, or null.
  template <class T>
  T* find(const std::string& path) const {
    SceneObject* o = object(path);
    return o ? o->find<T>() : nullptr;
  }
  /// The component T on the object at `path`; a test failure when there is none.
  template <class T>
  T* comp(const std::string& path) const {
    SceneObject* o = at(path);
    T* c = o ? o->find<T>() : nullptr;
    if (!c) ADD_FAILURE() << "no such component on " << path;
    return c;
  }
  /// Whether the object at `path` is shown, its parents included.
  bool shown(const std::string& path) const {
    SceneObject* o = at(path);
    return o && o->shown();
  }

  /// Delivers a trigger entry of the shown cart (tag "Player") to `path`; false when not delivered.
  bool enterByCart(const std::string& path);
  /// Delivers a trigger entry of the object at `otherPath` to `path`.
  bool enter(const std::string& path, const std::string& otherPath);

  int32_t stored(const std::string& key) { return store->readInt(key); }
  void setStored(const std::string& key, int32_t v) { store->writeInt(key, v); }

  TempDir dir;
  RecordingLog log;
  RecordingAnalytics analytics;
  SeededRandom random{7};
  ManualClock clock;
  FixedApp app;
  JsonConfig config;
  std::unique_ptr<SqliteStore> store;
  LocalAds ads;
  HeadlessAudio audio;
  HeadlessScreen screen{1280, 720};
  TouchAxes touch;
  DesktopAndroid android;
  StoredOptions options;
  CapturedEvents sink;
  Runtime rt;
  RecordingScenes scenes{rt};

 private:
  ServiceTable previous_;
};

/// A GameRig as a test fixture.
class GameRigTest : public GameRig, public ::testing::Test {};

/// scenes/<name>.json beside the program in the build tree, as JSON that a test may adjust before loading.
nlohmann::json sceneDoc(const std::string& name);
/// The object at "/A/B" in a scene document; throws when missing.
nlohmann::json& objectAt(nlohmann::json& doc, const std::string& path);

}  // namespace sc::test

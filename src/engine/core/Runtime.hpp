#pragma once
// The engine's frame loop: the current scene, component lifecycle, the
// scheduler and the clock. One Runtime exists per process.
//
// The order of one frame is written once, in docs/ARCHITECTURE.md ("One
// frame"); Runtime::frame marks its steps with the same numbers.

#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "engine/scene/SceneError.hpp"
#include "platform/Routine.hpp"
#include "platform/SceneLoader.hpp"
#include "platform/Time.hpp"

namespace sc {

class SceneFileLoader;

/// Engine parts that follow the scene (physics, renderer, audio).
class System {
 public:
  virtual ~System() = default;
  /// A scene was built and its active objects activated.
  virtual void sceneLoaded(Scene&) {}
  /// The scene is about to be destroyed.
  virtual void sceneUnloading(Scene&) {}
  /// One physics step of `dt` game seconds, after the components' physicsStep.
  virtual void physicsStep(float) {}
  /// After the afterFrame pass: draw, play audio.
  virtual void frameEnd() {}
};

class Runtime final : public SceneLoader, public Time {
 public:
  /// `sceneDir` holds the scene files ("<name>.json").
  explicit Runtime(std::string sceneDir);
  ~Runtime() override;

  /// The process's runtime (the one constructed last).
  static Runtime& get();

  // ---- scenes -----------------------------------------------------------
  void load(std::string_view name) override;
  std::shared_ptr<SceneLoadOp> loadAtNextFrame(std::string_view name) override;
  std::string current() const override;
  SceneObject* findByTag(std::string_view tag) const override;
  std::vector<SceneObject*> findAllByTag(std::string_view tag) const override;
  SceneObject* findPath(std::string_view path) const override;
  /// Replaces the current scene at once (between frames). Throws SceneError.
  void loadNow(std::string_view name);
  /// Replaces the current scene with one built from JSON text (tests).
  void loadFromText(std::string_view name, std::string_view json);
  /// Destroys the current scene, leaving none.
  void unload();
  Scene* scene() const { return scene_.get(); }
  const std::string& sceneDir() const { return sceneDir_; }

  // ---- frames -------------------------------------------------------------
  /// Runs one frame of `dt` real seconds, in the order of docs/ARCHITECTURE.md ("One frame").
  void frame(float dt);

  // ---- Time ----------------------------------------------------------------
  float frameTime() const override { return frameTime_; }
  float unscaledFrameTime() const override { return unscaledFrameTime_; }
  double gameTime() const override { return gameTime_; }
  float timeScale() const override { return timeScale_; }
  void setTimeScale(float s) override { timeScale_ = s < 0 ? 0 : s; }
  uint64_t frameCount() const override { return frameCount_; }
  float physicsStep() const override { return kPhysicsStep; }
  static constexpr float kPhysicsStep = 0.02f;

  // ---- lifecycle (used by SceneObject and Component) ------------------------
  void setShown(SceneObject* o, bool on);
  void setEnabled(Component* c, bool on);
  void destroyComponent(Component* c);
  /// Delivers a trigger entry to the components of `target`'s object; false
  /// when its trigger volume is disabled or the object hidden.
  bool deliverTrigger(SceneObject* target, const Contact& contact);

  // ---- scheduler --------------------------------------------------------------
  void schedule(Component* c, std::string_view method, float delay, float interval);
  void cancel(Component* c, std::string_view method);
  void cancelAll(Component* c);
  bool isScheduled(const Component* c, std::string_view method);
  void startRoutine(Component* c, Routine r);
  void stopRoutines(Component* c);
  /// Pending scheduled calls (not routines).
  size_t pendingCalls() const;

  // ---- systems and listeners ------------------------------------------------
  /// Makes `s` follow the scene until the returned registration goes.
  Registration addSystem(System* s);
  void removeSystem(System* s);
  /// Runs `f` after every frame (the store's commit point) until the returned registration goes.
  Registration addFrameEndListener(std::function<void()> f);
  /// Runs before every scene replacement and unload.
  void addBeforeSceneChangeListener(std::function<void()> f) { beforeSceneChange_.push_back(std::move(f)); }
  /// Reports errors that must not stop the frame (a routine that threw, an unknown scheduled name).
  void reportError(const std::string& text);

 private:
  struct Pending;
  struct RoutineSlot {
    Routine::Handle handle;
    Component* owner = nullptr;
    bool alive = true;
  };
  struct TimedEntry {
    double due;
    uint64_t seq;
    uint64_t id;  // call or routine slot id
    bool routine;
    bool operator>(const TimedEntry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct Call {
    Component* owner;
    const MethodInfo* method;
    float interval;  // < 0: once
    bool cancelled = false;
  };
  class NextFrameLoad;

  /// Runs `f` on each pending call of `c` (cancelled ones included), dropping the ids of calls
  /// that have run from its list.
  template <class F>
  void forCallsOf(const Component* c, F f);

  void replaceScene(std::unique_ptr<Scene> next);
  void activateTree(SceneObject* o);
  void refreshHierarchy(SceneObject* o);
  void activateComponent(Component* c);
  void deactivateComponent(Component* c);
  void flushFirstRuns();
  void flushScheduler();
  void resumeRoutine(uint64_t id);
  void parkRoutine(uint64_t id);
  void destroyScene();
  void sweepDestroyed();
  void runFrameEndListeners();

  std::string sceneDir_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneFileLoader> loader_;
  std::string pendingLoad_;
  bool hasPendingLoad_ = false;
  std::shared_ptr<NextFrameLoad> nextFrameLoad_;

  float frameTime_ = 0, unscaledFrameTime_ = 0, timeScale_ = 1;
  double gameTime_ = 0, physicsAccumulator_ = 0;
  uint64_t frameCount_ = 0;

  std::vector<Component*> pendingFirstRun_;
  std::vector<Component*> everyFrame_, afterFrame_, physics_;
  bool needsSweep_ = false;

  std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<>> timed_;
  std::unordered_map<uint64_t, Call> calls_;
  // The ids of each component's calls: cancelling one component's calls walks only those
  // (thousands of components cancelling every frame made a frame take seconds). Ids of calls
  // that have run are dropped as a list is walked.
  std::unordered_map<const Component*, std::vector<uint64_t>> callsByOwner_;
  std::unordered_map<uint64_t, RoutineSlot> routines_;
  // The ids of each component's routines: destroying a component walks only its own (thousands
  // of components destroyed while thousands of routines wait made a frame take seconds).
  std::unordered_map<const Component*, std::vector<uint64_t>> routinesByOwner_;
  std::vector<uint64_t> nextFrameRoutines_, untilRoutines_, endOfFrameRoutines_;
  uint64_t nextSeq_ = 1, nextId_ = 1;

  std::vector<System*> systems_;
  // Frame-end listeners by id; a removed one stays empty until the next frame's end.
  std::vector<std::pair<uint64_t, std::function<void()>>> frameEndListeners_;
  uint64_t nextListenerId_ = 1;
  std::vector<std::function<void()>> beforeSceneChange_;
  // Registrations hold it weakly: one that outlives the runtime undoes nothing.
  std::shared_ptr<Runtime*> self_ = std::make_shared<Runtime*>(this);
};

}  // namespace sc

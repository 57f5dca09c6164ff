#pragma once
// Base of every component. The engine calls the hooks below; a component
// overrides only those it needs. Order inside a frame: docs/ARCHITECTURE.md.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Ref.hpp"
#include "platform/Reflection.hpp"

namespace sc {

class SceneObject;
class Transform;
class BoxVolume;
class Routine;

/// What a trigger volume reports when something enters it.
struct Contact {
  BoxVolume* collider = nullptr;  // the entering collider; null when it has none
  SceneObject* object = nullptr;  // the entering collider's object
};

/// Engine bookkeeping kept on each component; game code does not touch it.
struct ComponentState {
  bool created = false;
  bool firstRunDone = false;
  bool activeCalled = false;  // onActivate ran and onDeactivate has not
  bool destroyed = false;
  uint32_t order = 0;  // position in scene order
};

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  /// Registered type name of this component.
  virtual std::string_view typeName() const = 0;
  /// The object carrying this component.
  SceneObject* object() const { return object_; }
  /// The transform of the carrying object.
  Transform& transform() const;
  /// Whether the component is enabled (its own flag).
  bool enabled() const { return enabled_; }
  /// Enables or disables it; activation hooks run when its object is shown.
  void setEnabled(bool on);
  /// Enabled and on an object shown in the hierarchy.
  bool isLive() const;

  // ---- hooks, called by the engine --------------------------------------
  /// At creation: the first time its object is shown (at load for objects shown then).
  virtual void onCreate() {}
  /// Once, before its first frame, while shown and enabled.
  virtual void onFirstRun() {}
  /// Each time it becomes shown and enabled.
  virtual void onActivate() {}
  /// Each time it stops being shown and enabled.
  virtual void onDeactivate() {}
  /// Every frame while shown and enabled.
  virtual void everyFrame() {}
  /// After every frame's per-frame pass and scheduled calls.
  virtual void afterFrame() {}
  /// Every physics step (0.02 s of game time).
  virtual void physicsStep() {}
  /// When a body or collider enters this object's trigger volume.
  virtual void onTriggerEntry(const Contact&) {}
  /// When the component is destroyed, e.g. with its scene.
  virtual void onTeardown() {}

  // ---- scheduled calls of the component's own public methods -----------
  /// Runs method `name` once after `delay` seconds of game time.
  void schedule(std::string_view name, float delay);
  /// Runs method `name` after `firstDelay` s, then every `interval` s of game time.
  void scheduleRepeating(std::string_view name, float firstDelay, float interval);
  /// Cancels every pending call of method `name`.
  void cancelScheduled(std::string_view name);
  /// Cancels every pending call of this component.
  void cancelAllScheduled();
  /// Whether a call of method `name` is pending.
  bool isScheduled(std::string_view name) const;

  // ---- waiting routines ----------------------------------------------------
  /// Starts a routine owned by this component; it runs at once up to its first wait.
  void startRoutine(Routine r);
  /// Starts the registered routine method `name` (no argument).
  void startRoutine(std::string_view name);
  /// Ends every routine of this component.
  void stopAllRoutines();

  /// Destroys this component at the end of the current callback phase.
  void destroy();

  /// True the first time only for `what` (a field name): a step skipped every frame for want of
  /// it warns once, not every frame.
  bool firstWarning(std::string_view what) const {
    for (const std::string& w : warned_)
      if (w == what) return false;
    warned_.emplace_back(what);
    return true;
  }

  /// Engine bookkeeping.
  ComponentState& state() { return state_; }
  const ComponentState& state() const { return state_; }
  void attach(SceneObject* o) { object_ = o; }
  void setEnabledFlagOnly(bool on) { enabled_ = on; }

 private:
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  ComponentState state_;
  mutable std::vector<std::string> warned_;  // fields already warned about
};

}  // namespace sc

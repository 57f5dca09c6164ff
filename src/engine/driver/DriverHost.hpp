#pragma once
// What the driver's built-in commands act on: the running game's frames,
// scenes, store, clock and network. The app's host provides it; the engine
// knows it only through this face.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace sc {

class Runtime;
class ManualClock;

class DriverHost {
 public:
  virtual ~DriverHost() = default;

  /// Headless frames per second: the driver's frames last 1/fps seconds.
  virtual int fps() const = 0;
  /// One frame of `dt` seconds, with the clock advanced alongside.
  virtual void frame(float dt) = 0;
  virtual Runtime& runtime() = 0;
  /// Every key of the game's store, for the driver's dump.
  virtual std::map<std::string, int32_t> storeSnapshot() const = 0;
  /// Commits the store's pending writes now.
  virtual void commitStore() = 0;
  /// Local clock control (the driver's `clock`).
  virtual ManualClock& clock() = 0;
  /// Network reachability override (the driver's `network on|off`); nullopt: the real state.
  virtual void setNetwork(std::optional<bool> reachable) = 0;
  virtual bool networkReachable() const = 0;
  /// The app's quit request, if any, and its exit code.
  virtual bool quitRequested() const = 0;
  virtual int quitCode() const = 0;
};

}  // namespace sc

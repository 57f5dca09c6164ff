#pragma once
#include <cstdint>

namespace sc {

/// The game clock.
class Time {
 public:
  virtual ~Time() = default;
  /// Game seconds the current frame advanced (scaled; 0 while the scale is 0).
  virtual float frameTime() const = 0;
  /// Real seconds of the current frame.
  virtual float unscaledFrameTime() const = 0;
  /// Game seconds since start.
  virtual double gameTime() const = 0;
  /// Game time scale: 1 normal, 0 stopped.
  virtual float timeScale() const = 0;
  virtual void setTimeScale(float s) = 0;
  /// Frames run since start.
  virtual uint64_t frameCount() const = 0;
  /// Fixed physics step, game seconds (0.02).
  virtual float physicsStep() const = 0;
};

}  // namespace sc

#pragma once
#include "platform/Asset.hpp"
#include "platform/Math.hpp"

namespace sc {

/// Sound output.
class Audio {
 public:
  virtual ~Audio() = default;
  /// Global volume, 0..1; lasts for the program run.
  virtual float volume() const = 0;
  virtual void setVolume(float v) = 0;
  /// Plays `clip` once at world point `at` with `volume` (0..1).
  virtual void playOnce(Sound* clip, Vec3 at, float volume = 1) = 0;
};

}  // namespace sc

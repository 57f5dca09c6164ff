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
  /// Music (looping sounds not on a cart) and effects volumes, 0..1 each, under the global volume.
  virtual void setMix(float music, float effects) = 0;
  virtual float musicVolume() const = 0;
  virtual float effectsVolume() const = 0;
  /// Plays `clip` once at world point `at` with `volume` (0..1).
  virtual void playOnce(Sound* clip, Vec3 at, float volume = 1) = 0;
};

}  // namespace sc

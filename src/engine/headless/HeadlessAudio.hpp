#pragma once
#include "platform/Audio.hpp"

namespace sc {

/// Audio without an output device: keeps the global volume and counts sounds.
class HeadlessAudio : public Audio {
 public:
  float volume() const override { return volume_; }
  void setVolume(float v) override { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  void playOnce(Sound*, Vec3, float) override { ++played_; }
  /// One-shot sounds asked for so far.
  int played() const { return played_; }

 private:
  float volume_ = 1;
  int played_ = 0;
};

}  // namespace sc

#pragma once
#include "platform/Audio.hpp"

namespace sc {

/// Audio without an output device: keeps the global volume and counts sounds.
class HeadlessAudio : public Audio {
 public:
  float volume() const override { return volume_; }
  void setVolume(float v) override { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  void setMix(float music, float effects) override {
    music_ = clamp01(music);
    effects_ = clamp01(effects);
  }
  float musicVolume() const override { return music_; }
  float effectsVolume() const override { return effects_; }
  void playOnce(Sound*, Vec3, float) override { ++played_; }
  /// One-shot sounds asked for so far.
  int played() const { return played_; }

 private:
  static float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
  float volume_ = 1, music_ = 1, effects_ = 1;
  int played_ = 0;
};

}  // namespace sc

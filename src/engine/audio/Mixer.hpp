#pragma once
// Mixes playing clips into stereo float frames. Not locked: the SDL device
// calls mix() with its audio lock held and everything else takes that lock.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/SoundSynth.hpp"

namespace sc {

class Mixer {
 public:
  explicit Mixer(int rate) : rate_(rate) {}

  /// Starts `clip`; returns the voice id (0 when `clip` is null).
  uint32_t play(std::shared_ptr<const Clip> clip, float volume, bool loop, float pan = 0);
  void stop(uint32_t voice);
  void stopAll();
  /// Voice volume 0..1 (times the master volume).
  void setVolume(uint32_t voice, float volume);
  /// Playback speed factor (1: as made).
  void setPitch(uint32_t voice, float pitch);
  /// Whether the voice still plays (a one-shot ends with its clip).
  bool playing(uint32_t voice) const;
  /// Global volume 0..1.
  void setMaster(float v) { master_ = v; }
  float master() const { return master_; }
  /// Writes `frames` stereo frames (interleaved left, right) into `out`.
  void mix(float* out, int frames);
  size_t voices() const { return voices_.size(); }
  int rate() const { return rate_; }

 private:
  struct Voice {
    uint32_t id;
    std::shared_ptr<const Clip> clip;
    double pos = 0;
    float volume = 1, pitch = 1, pan = 0;
    bool loop = false;
  };
  std::vector<Voice> voices_;
  uint32_t next_ = 1;
  float master_ = 1;
  int rate_;
};

}  // namespace sc

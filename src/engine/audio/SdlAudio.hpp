#pragma once
// Sound output through SDL2: the global volume, one-shot sounds at a point
// (louder near the listener, panned to its side) and voices that the
// SoundSource player starts and stops. The clips are synthesized on a worker
// thread at start; a device that cannot be opened leaves the game silent.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/Mixer.hpp"
#include "platform/Audio.hpp"

namespace sc {

class SdlAudio final : public Audio {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  float volume() const override { return volume_; }
  void setVolume(float v) override;
  void setMix(float music, float effects) override;
  float musicVolume() const override { return music_; }
  float effectsVolume() const override { return effects_; }
  void playOnce(Sound* clip, Vec3 at, float volume = 1) override;

  /// The clip of `sound` (by its recipe), or null while it is still being made.
  std::shared_ptr<const Clip> clip(const Sound& sound);
  /// Starts a voice; 0 when the clip is not ready.
  uint32_t start(const Sound& sound, float volume, bool loop);
  void stop(uint32_t voice);
  void setVoice(uint32_t voice, float volume, float pitch);
  bool playing(uint32_t voice);
  /// Where the listener is and which way is its right.
  void setListener(Vec3 position, Vec3 right);
  Vec3 listener() const { return listener_; }
  /// Whether a device plays the sound ("dummy" counts).
  bool open() const { return device_ != 0; }
  const std::string& deviceError() const { return error_; }
  /// Waits until every clip is made (tests).
  void waitForClips();
  /// One-shot sounds asked for so far.
  int played() const { return played_; }

 private:
  static void callback(void* self, unsigned char* stream, int len);
  void lock();
  void unlock();

  uint32_t device_ = 0;
  std::string error_;
  Mixer mixer_{44100};
  float volume_ = 1;
  float music_ = 1, effects_ = 1;  // the player's two volumes, applied per voice by their owners
  Vec3 listener_{0, 0, 0}, right_{1, 0, 0};
  int played_ = 0;

  std::mutex clipsMutex_;
  std::map<std::string, std::shared_ptr<const Clip>> clips_;  // by recipe and length
  std::thread maker_;
};

}  // namespace sc

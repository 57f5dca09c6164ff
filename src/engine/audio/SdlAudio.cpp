/*
 * Opens the SDL device, prepares the clips and passes sound requests on to the mixer. Clips sit in
 * a map under their own mutex, while the device lock keeps the mixer apart from the callback,
 * which SDL runs on another thread. A request first gets its clip and only then takes the device
 * lock to add a voice, so slow synthesis never holds up the output.
 */
#include "engine/audio/SdlAudio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/WorkerThreads.hpp"

namespace sc {

namespace {

// The length is stored in hundredths of a second: "bell" at 0.5 s becomes "bell@50", and lengths
// that round alike share a clip.
std::string clipKey(std::string_view recipe, float seconds) {
  return std::string(recipe) + "@" + std::to_string(std::lround(seconds * 100));
}

}  // namespace

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    // The final 0 allows no format changes, so SDL converts if it must and the callback can rely
    // on stereo floats at 44100 Hz.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) error_ = SDL_GetError();
  } else {
    error_ = SDL_GetError();
  }
  // The short sounds are ready within milliseconds; the music takes longer.
  auto make = [this] {
    // Making the music must not hold up the first frames.
    lowerThreadPriority();
    for (auto& name : soundNames()) {
      // The long music at half the rate: it holds no high partials, and it halves the memory.
      auto c = std::make_shared<Clip>(synthesize(name, name == "music" ? 22050 : 44100, 1));
      // Locked only after synthesis, so clip() waits for no more than the insertion.
      std::lock_guard<std::mutex> g(clipsMutex_);
      clips_.emplace(clipKey(name, 1), std::move(c));
    }
  };
  if (workerThreads()) {
    maker_ = std::thread(make);
  } else {
    make();
  }
  if (device_) SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // The worker writes into this object's map, so it has to finish before the members are
  // destroyed. Closing the device then ends the callbacks before the mixer goes.
  if (maker_.joinable()) maker_.join();
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::waitForClips() {
  if (maker_.joinable()) maker_.join();
}

void SdlAudio::lock() {
  if (device_) SDL_LockAudioDevice(device_);
}

void SdlAudio::unlock() {
  if (device_) SDL_UnlockAudioDevice(device_);
}

void SdlAudio::callback(void* self, unsigned char* stream, int len) {
  auto* a = static_cast<SdlAudio*>(self);
  // `len` is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
  a->mixer_.mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void SdlAudio::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  lock();
  mixer_.setMaster(volume_);
  unlock();
}

std::shared_ptr<const Clip> SdlAudio::clip(const Sound& sound) {
  // Recipes of their own length are made once; others at the asked length.
  static const std::vector<std::string> ownLength = {"music", "jingle", "ring", "click", "coin"};
  bool fixed = std::find(ownLength.begin(), ownLength.end(), sound.synth) != ownLength.end();
  float seconds = fixed ? 1 : sound.seconds;
  std::string key = clipKey(sound.synth, seconds);
  {
    std::lock_guard<std::mutex> g(clipsMutex_);
    auto it = clips_.find(key);
    if (it != clips_.end()) return it->second;
    // Known recipes with the default length come from the worker.
    bool known = std::find(soundNames().begin(), soundNames().end(), sound.synth) != soundNames().end();
    // Null means "not yet": the caller stays silent instead of making the same clip twice.
    if (known && seconds == 1 && maker_.joinable()) return nullptr;
  }
  auto c = std::make_shared<const Clip>(synthesize(sound.synth, 44100, seconds));
  std::lock_guard<std::mutex> g(clipsMutex_);
  // If another thread stored this key meanwhile, emplace keeps that clip and it is the one
  // returned.
  return clips_.emplace(key, std::move(c)).first->second;
}

uint32_t SdlAudio::start(const Sound& sound, float volume, bool loop) {
  auto c = clip(sound);
  if (!c) return 0;
  lock();
  uint32_t id = mixer_.play(std::move(c), volume, loop);
  unlock();
  return id;
}

void SdlAudio::stop(uint32_t voice) {
  lock();
  mixer_.stop(voice);
  unlock();
}

void SdlAudio::setVoice(uint32_t voice, float volume, float pitch) {
  lock();
  mixer_.setVolume(voice, volume);
  mixer_.setPitch(voice, pitch);
  unlock();
}

bool SdlAudio::playing(uint32_t voice) {
  lock();
  bool p = mixer_.playing(voice);
  unlock();
  return p;
}

void SdlAudio::setListener(Vec3 position, Vec3 right) {
  listener_ = position;
  right_ = glm::length(right) > 1e-6f ? glm::normalize(right) : Vec3(1, 0, 0);
}

void SdlAudio::setMix(float music, float effects) {
  music_ = std::clamp(music, 0.0f, 1.0f);
  effects_ = std::clamp(effects, 0.0f, 1.0f);
}

void SdlAudio::playOnce(Sound* sound, Vec3 at, float volume) {
  ++played_;
  if (!sound) return;
  auto c = clip(*sound);
  if (!c) return;
  Vec3 d = at - listener_;
  float dist = glm::length(d);
  // Full gain up to a distance of 2, then falling: at 14 it is 1 / (1 + 12 / 12), or half.
  float gain = std::clamp(volume, 0.0f, 1.0f) * effects_ / (1 + std::max(0.0f, dist - 2) / 12);
  // The 0.6 cap leaves the far ear at least 0.4 of the gain. Very close sounds are centred, which
  // also avoids dividing by zero.
  float pan = dist > 1e-3f ? std::clamp(glm::dot(d / dist, right_) * 0.6f, -0.6f, 0.6f) : 0;
  lock();
  mixer_.play(std::move(c), gain, false, pan);
  unlock();
}

}  // namespace sc

/*
 * Sums the playing clips into one stereo float buffer, resampling each by linear interpolation.
 * play() appends a voice to a shared list and returns its id; the setters, stop() and playing()
 * find the voice by that id, and mix() moves the positions on and drops one-shots that ran out. An
 * id no longer in the list is simply ignored, so a caller may keep the id of a finished sound.
 */
#include "engine/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>

namespace sc {

uint32_t Mixer::play(std::shared_ptr<const Clip> clip, float volume, bool loop, float pan) {
  if (!clip || clip->samples.empty()) return 0;
  Voice v;
  v.id = next_++;
  // Zero means "no voice" to callers, so the counter skips it when it wraps.
  if (next_ == 0) next_ = 1;
  v.clip = std::move(clip);
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.loop = loop;
  v.pan = std::clamp(pan, -1.0f, 1.0f);
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void Mixer::stop(uint32_t voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::stopAll() { voices_.clear(); }

void Mixer::setVolume(uint32_t voice, float volume) {
  for (auto& v : voices_)
    if (v.id == voice) v.volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setPitch(uint32_t voice, float pitch) {
  for (auto& v : voices_)
    if (v.id == voice) v.pitch = std::clamp(pitch, 0.1f, 4.0f);
}

bool Mixer::playing(uint32_t voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  for (auto& v : voices_) {
    const auto& s = v.clip->samples;
    const double n = static_cast<double>(s.size());
    // Clip samples per output frame: a 22050 Hz clip at pitch 1 in a 44100 Hz mixer steps by 0.5.
    const double step = v.pitch * static_cast<double>(v.clip->rate) / static_cast<double>(rate_);
    const float gain = v.volume * master_ / 32768.0f;
    // Panning only lowers the far side: pan 0.5 gives left half gain and right full gain.
    const float left = gain * std::min(1.0f, 1 - v.pan), right = gain * std::min(1.0f, 1 + v.pan);
    for (int f = 0; f < frames; ++f) {
      if (v.pos >= n) {
        if (!v.loop) break;
        v.pos = std::fmod(v.pos, n);
      }
      auto i = static_cast<size_t>(v.pos);
      float frac = static_cast<float>(v.pos - static_cast<double>(i));
      // The last sample of a loop blends into the first, which hides the seam; a one-shot holds
      // its last sample.
      size_t j = i + 1 < s.size() ? i + 1 : (v.loop ? 0 : i);
      float sample = static_cast<float>(s[i]) * (1 - frac) + static_cast<float>(s[j]) * frac;
      out[f * 2] += sample * left;
      out[f * 2 + 1] += sample * right;
      v.pos += step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return !v.loop && v.pos >= static_cast<double>(v.clip->samples.size());
  });
  // A soft limit keeps several loud voices from clipping harshly.
  for (int i = 0; i < frames * 2; ++i) {
    float x = out[i];
    out[i] = x / (1 + std::fabs(x) * 0.25f);
  }
}

}  // namespace sc

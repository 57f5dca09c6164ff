#pragma once
// The game's sounds, synthesized at start: no audio files are read.
// "music" (the background music: Jingle Bells and Deck the Halls, both in
// the public domain), "jingle" (sleigh bells and the Jingle Bells opening),
// "ring" (the phone), "click" (buttons), "engine" (a seamless hum loop whose
// pitch follows the cart), "coin" and "bell".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

/// Mono 16-bit samples at `rate` Hz.
struct Clip {
  std::vector<int16_t> samples;
  int rate = 44100;
  float seconds() const {
    return rate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(rate) : 0;
  }
};

/// A note of a tune: MIDI number (0: rest) and length in beats.
struct Note {
  int midi;
  float beats;
};

/// Synthesizes sound `name` at `rate` Hz; `seconds` sets the length of
/// recipes without one of their own. `known` reports whether the name was
/// recognised (an unknown name gives a short soft bell).
Clip synthesize(std::string_view name, int rate, float seconds = 1, bool* known = nullptr);
/// Names of every recipe.
std::vector<std::string> soundNames();
/// Frequency of MIDI note `midi`, Hz.
float midiToHz(int midi);

}  // namespace sc

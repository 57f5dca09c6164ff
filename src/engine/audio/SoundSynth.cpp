/*
 * Builds sounds as 16-bit samples from sine partials, triangle waves and noise. synthesize() picks
 * a recipe by name; the recipe sizes a Track in seconds, adds its tones into the float buffer, and
 * toPcm() scales the sum to a chosen peak. Because of that last scaling, gains within a recipe
 * matter only relative to each other. Whatever reaches past the end of a Track is cut off. The
 * noise state is shared, so it runs on from one sound to the next.
 */
#include "engine/audio/SoundSynth.hpp"

#include <algorithm>
#include <cmath>

namespace sc {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Melodies in G major. Jingle Bells (James Lord Pierpont, 1857), chorus.
const Note kJingleBells[] = {
    {71, 1},    {71, 1},    {71, 2}, {71, 1},    {71, 1},    {71, 2},    {71, 1}, {74, 1},    {67, 1.5f},
    {69, 0.5f}, {71, 4},    {72, 1}, {72, 1},    {72, 1.5f}, {72, 0.5f}, {72, 1}, {71, 1},    {71, 1},
    {71, 0.5f}, {71, 0.5f}, {71, 1}, {69, 1},    {69, 1},    {71, 1},    {69, 2}, {74, 2},    {71, 1},
    {71, 1},    {71, 2},    {71, 1}, {71, 1},    {71, 2},    {71, 1},    {74, 1}, {67, 1.5f}, {69, 0.5f},
    {71, 4},    {72, 1},    {72, 1}, {72, 1.5f}, {72, 0.5f}, {72, 1},    {71, 1}, {71, 1},    {71, 0.5f},
    {71, 0.5f}, {74, 1},    {74, 1}, {72, 1},    {69, 1},    {67, 4},
};
// Bass roots per bar of the chorus (16 bars).
const int kJingleBass[] = {43, 43, 43, 43, 48, 43, 50, 50, 43, 43, 43, 43, 48, 43, 50, 43};

// Deck the Halls (traditional Welsh carol).
const Note kDeckTheHalls[] = {
    {74, 1.5f}, {72, 0.5f}, {71, 1},    {69, 1},    {67, 1},    {69, 1},    {71, 1},    {67, 1},
    {69, 0.5f}, {71, 0.5f}, {72, 0.5f}, {69, 0.5f}, {71, 1.5f}, {69, 0.5f}, {67, 1},    {66, 1},
    {67, 2},    {74, 1.5f}, {72, 0.5f}, {71, 1},    {69, 1},    {67, 1},    {69, 1},    {71, 1},
    {67, 1},    {69, 0.5f}, {71, 0.5f}, {72, 0.5f}, {69, 0.5f}, {71, 1.5f}, {69, 0.5f}, {67, 1},
    {66, 1},    {67, 2},    {69, 1.5f}, {71, 0.5f}, {72, 1},    {69, 1},    {71, 1.5f}, {72, 0.5f},
    {74, 1},    {69, 1},    {71, 0.5f}, {73, 0.5f}, {74, 1},    {76, 0.5f}, {78, 0.5f}, {79, 1},
    {78, 1},    {76, 1},    {74, 2},    {74, 1.5f}, {72, 0.5f}, {71, 1},    {69, 1},    {67, 1},
    {69, 1},    {71, 1},    {67, 1},    {76, 0.5f}, {76, 0.5f}, {76, 0.5f}, {76, 0.5f}, {74, 1.5f},
    {72, 0.5f}, {71, 1},    {69, 1},    {67, 2},
};
const int kDeckBass[] = {43, 43, 50, 43, 43, 43, 50, 43, 50, 43, 50, 50, 43, 43, 48, 43};

// The seed must not be zero: the shifts and XORs in noise() would then return zero bits for ever.
uint32_t noiseState = 0x12345678u;
float noise() {
  noiseState ^= noiseState << 13;
  noiseState ^= noiseState >> 17;
  noiseState ^= noiseState << 5;
  // Maps the low 16 bits, 0 to 65535, onto -1 up to just below 1.
  return static_cast<float>(noiseState & 0xFFFF) / 32768.0f - 1.0f;
}

class Track {
 public:
  Track(int rate, float seconds)
      : rate_(rate), buf_(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate)), 0.0f) {}
  int rate() const { return rate_; }
  size_t size() const { return buf_.size(); }
  float& at(size_t i) { return buf_[i]; }
  // A struck bell or music-box tone: a few inharmonic partials with an exponential decay.
  void bell(float start, float hz, float len, float gain, float decay = 3.0f) {
    // Each row is a frequency multiple and its strength. The third is slightly off a whole
    // multiple, so the waveform keeps changing as the tone rings.
    const float partials[3][2] = {{1.0f, 1.0f}, {2.0f, 0.35f}, {3.01f, 0.12f}};
    forSpan(start, len, [&](float t, float& s) {
      // The attack reaches full level after 1/400 s, or 2.5 ms; starting at full level at once
      // could click.
      float env = std::exp(-decay * t) * std::min(1.0f, t * 400.0f);
      float v = 0;
      for (auto& p : partials) v += p[1] * std::sin(kTwoPi * hz * p[0] * t);
      s += gain * env * v;
    });
  }
  // A soft plucked bass (triangle wave).
  void bass(float start, float hz, float len, float gain) {
    forSpan(start, len, [&](float t, float& s) {
      float ph = std::fmod(t * hz, 1.0f);
      // Phase 0 gives 1, phase 0.5 gives -1, with straight lines between.
      float tri = 4 * std::fabs(ph - 0.5f) - 1;
      // The last factor fades the final 25 ms to zero, because the decay alone would leave a step
      // at the end of the note.
      float env = std::exp(-2.5f * t) * std::min(1.0f, t * 200.0f) * std::min(1.0f, (len - t) * 40.0f);
      s += gain * env * tri;
    });
  }
  // Sleigh bells: a burst of bright noise with a jingling shimmer.
  void shake(float start, float gain) {
    // After 0.12 s the envelope is down to exp(-3.6), about 0.03, so the cut is barely heard.
    forSpan(start, 0.12f, [&](float t, float& s) {
      float env = std::exp(-30.0f * t);
      float shimmer = std::sin(kTwoPi * 5200 * t) * 0.5f + std::sin(kTwoPi * 6900 * t) * 0.4f;
      s += gain * env * (noise() * 0.6f + shimmer) * 0.5f;
    });
  }
  std::vector<int16_t> toPcm(float peak = 0.85f) {
    // The tiny starting peak keeps a silent buffer from dividing by zero below.
    float m = 1e-6f;
    for (float v : buf_) m = std::max(m, std::fabs(v));
    float k = peak / m;
    std::vector<int16_t> out(buf_.size());
    for (size_t i = 0; i < buf_.size(); ++i)
      out[i] = static_cast<int16_t>(std::clamp(buf_[i] * k, -1.0f, 1.0f) * 32767);
    return out;
  }

 private:
  // Calls `f` with the time since the start of the span and a reference to the sample, which the
  // tones add to rather than overwrite. The range is clamped to the buffer, so a span starting
  // past the end does nothing.
  template <class F>
  void forSpan(float start, float len, F f) {
    auto a = static_cast<size_t>(std::max(0.0f, start) * static_cast<float>(rate_));
    auto b = std::min(buf_.size(), static_cast<size_t>((start + len) * static_cast<float>(rate_)));
    for (size_t i = a; i < b; ++i) f(static_cast<float>(i - a) / static_cast<float>(rate_), buf_[i]);
  }
  int rate_;
  std::vector<float> buf_;
};

template <size_t N, size_t B>
float playTune(Track& tr, float start, const Note (&tune)[N], const int (&bassRoots)[B], float bpm,
               bool bells) {
  float beat = 60.0f / bpm, t = start, pos = 0;
  for (const Note& n : tune) {
    // A MIDI number of 0 is a rest: nothing is struck, but time still advances. Notes sound for
    // 1.6 times their length and so ring into the next one.
    if (n.midi > 0) tr.bell(t, midiToHz(n.midi), std::max(0.3f, n.beats * beat * 1.6f), 0.5f, 2.2f);
    t += n.beats * beat;
    pos += n.beats;
  }
  // Bass on beats 1 and 3, sleigh bells on every beat.
  int bars = static_cast<int>(std::ceil(pos / 4));
  for (int bar = 0; bar < bars; ++bar) {
    // The roots repeat if a tune has more bars than the table.
    int root = bassRoots[static_cast<size_t>(bar) % B];
    for (int k = 0; k < 4; ++k) {
      float bt = start + (static_cast<float>(bar) * 4 + static_cast<float>(k)) * beat;
      // Beat 1 plays the root and beat 3 a fifth above it, seven semitones up: 43, then 50.
      if (k % 2 == 0) tr.bass(bt, midiToHz(k == 0 ? root : root + 7), beat * 1.8f, 0.35f);
      if (bells) tr.shake(bt, k % 2 ? 0.12f : 0.2f);
    }
  }
  // The end of the written notes, not of their ringing; music() places the second tune from it.
  return start + pos * beat;
}

Clip music(int rate) {
  const float bpm = 132;
  float beat = 60.0f / bpm;
  // 16 bars of each tune plus a bar of rest between, as one loop.
  Track tr(rate, (16 + 1 + 16 + 1) * 4 * beat);
  float t = playTune(tr, 0, kJingleBells, kJingleBass, bpm, true);
  // Four beats after the first tune make the bar of rest. The track's own last bar lets the final
  // notes fade before the loop restarts.
  playTune(tr, t + 4 * beat, kDeckTheHalls, kDeckBass, bpm, true);
  Clip c;
  c.rate = rate;
  c.samples = tr.toPcm(0.7f);
  return c;
}

Clip jingle(int rate) {
  const float bpm = 170, beat = 60.0f / bpm;
  // The last note of the opening starts after 12 beats, about 4.2 s, and the extra 1.2 s give it
  // room to ring.
  Track tr(rate, 12 * beat + 1.2f);
  const Note opening[] = {{71, 1}, {71, 1}, {71, 2},    {71, 1},    {71, 1}, {71, 2},
                          {71, 1}, {74, 1}, {67, 1.5f}, {69, 0.5f}, {71, 2}};
  float t = 0;
  for (const Note& n : opening) {
    // Each note is struck twice, the louder one an octave higher.
    tr.bell(t, midiToHz(n.midi + 12), n.beats * beat * 2, 0.5f, 2.5f);
    tr.bell(t, midiToHz(n.midi), n.beats * beat * 2, 0.3f, 2.0f);
    t += n.beats * beat;
  }
  for (float s = 0; s < 12 * beat; s += beat * 0.5f) tr.shake(s, 0.25f);
  Clip c;
  c.rate = rate;
  c.samples = tr.toPcm();
  return c;
}

Clip ring(int rate) {
  // Two trills of a bright bell, then quiet: loops as a ringing phone.
  Track tr(rate, 3.0f);
  // Ten strikes 0.05 s apart make a trill, and the second trill starts at 0.7 s. It is over by
  // about 1.3 s, which leaves the rest of the 3 s silent.
  for (int burst = 0; burst < 2; ++burst)
    for (int k = 0; k < 10; ++k)
      tr.bell(static_cast<float>(burst) * 0.7f + static_cast<float>(k) * 0.05f, k % 2 ? 1318.5f : 1568.0f,
              0.12f, 0.5f, 18);
  Clip c;
  c.rate = rate;
  c.samples = tr.toPcm(0.6f);
  return c;
}

Clip click(int rate) {
  Track tr(rate, 0.05f);
  for (size_t i = 0; i < tr.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    tr.at(i) = std::exp(-120 * t) * (std::sin(kTwoPi * 1800 * t) * 0.7f + noise() * 0.3f);
  }
  Clip c;
  c.rate = rate;
  c.samples = tr.toPcm(0.5f);
  return c;
}

Clip engine(int rate, float seconds) {
  // Whole cycles of every partial and of the throb fit in the loop, so it has no seam.
  float len = std::max(1.0f, std::round(seconds));
  // With a length in whole seconds, frequencies in whole Hz close their cycles: 1.4 s becomes 1 s,
  // holding 55 cycles of the lowest partial and 12 throbs.
  Track tr(rate, len);
  for (size_t i = 0; i < tr.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float throb = 0.75f + 0.25f * std::sin(kTwoPi * 12 * t);
    float v = std::sin(kTwoPi * 55 * t) + 0.5f * std::sin(kTwoPi * 110 * t) +
              0.25f * std::sin(kTwoPi * 165 * t) + 0.12f * std::sin(kTwoPi * 220 * t);
    tr.at(i) = v * throb;
  }
  Clip c;
  c.rate = rate;
  c.samples = tr.toPcm(0.45f);
  return c;
}

Clip chime(int rate, const std::vector<int>& notes, float step, float len) {
  // Leaves the last note its full length: three notes at a step of 0.07 with a length of 0.5 take
  // 0.71 s.
  Track tr(rate, step * static_cast<float>(notes.size()) + len);
  for (size_t k = 0; k < notes.size(); ++k)
    tr.bell(step * static_cast<float>(k), midiToHz(notes[k]), len, 0.5f, 4);
  Clip c;
  c.rate = rate;
  c.samples = tr.toPcm(0.6f);
  return c;
}

}  // namespace

// Note 69 is 440 Hz, and 12 semitones double it, so 81 is 880 Hz.
float midiToHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

Clip synthesize(std::string_view name, int rate, float seconds, bool* known) {
  if (known) *known = true;
  if (name == "music") return music(rate);
  if (name == "jingle") return jingle(rate);
  if (name == "ring") return ring(rate);
  if (name == "click") return click(rate);
  if (name == "engine") return engine(rate, seconds);
  if (name == "coin") return chime(rate, {84, 88, 91}, 0.07f, 0.5f);
  // One note needs no step, so the clip is as long as the note.
  if (name == "bell") return chime(rate, {79}, 0, std::max(0.3f, seconds));
  if (known) *known = false;
  return chime(rate, {76}, 0, std::clamp(seconds, 0.1f, 2.0f));
}

std::vector<std::string> soundNames() {
  // Keep this in step with synthesize(): SdlAudio prepares the names listed here in advance, and a
  // recipe left out would be made on first use, in the caller's thread.
  return {"music", "jingle", "ring", "click", "engine", "coin", "bell"};
}

}  // namespace sc

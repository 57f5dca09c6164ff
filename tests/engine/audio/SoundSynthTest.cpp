/*
 * Checks synthesized clips by measuring their samples, without playing them. Loudness, peak,
 * length and the step across the loop point stand in for listening. The bounds are loose where
 * only the character of a sound matters and tight where a length was asked for.
 */
#include "engine/audio/SoundSynth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace sc {
namespace {

// Root mean square of the samples from `from` up to but not including `to`, as a fraction of full
// scale: a constant 16384 gives 0.5. An empty range gives 0 instead of dividing by zero.
double rms(const Clip& c, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, c.samples.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(c.samples[i]) * c.samples[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768.0 : 0;
}

TEST(SoundSynth, EveryNamedSoundIsMadeAndAudible) {
  struct Case {
    const char* name;
    float minSeconds, maxSeconds;
  } cases[] = {{"music", 20, 90},      {"jingle", 2, 8},  {"ring", 1, 5},   {"click", 0.01f, 0.2f},
               {"engine", 0.9f, 1.1f}, {"coin", 0.2f, 2}, {"bell", 0.2f, 3}};
  // A newly added sound name fails here until it gets a row in the table.
  ASSERT_EQ(soundNames().size(), std::size(cases));
  for (auto& c : cases) {
    bool known = false;
    Clip clip = synthesize(c.name, 22050, 1, &known);
    EXPECT_TRUE(known) << c.name;
    EXPECT_GE(clip.seconds(), c.minSeconds) << c.name;
    EXPECT_LE(clip.seconds(), c.maxSeconds) << c.name;
    EXPECT_GT(rms(clip), 0.02) << c.name << " is silent";
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767) << c.name << " clips";
  }
}

TEST(SoundSynth, TheEngineHumLoopsWithoutASeam) {
  Clip c = synthesize("engine", 44100, 1);
  // The jump from the last sample to the first is no bigger than an ordinary step.
  int maxStep = 0;
  for (size_t i = 1; i < c.samples.size(); ++i)
    maxStep = std::max(maxStep, std::abs(c.samples[i] - c.samples[i - 1]));
  // The extra 1 leaves room for rounding to whole sample values.
  EXPECT_LE(std::abs(c.samples.front() - c.samples.back()), maxStep + 1);
  // Asked for two seconds, it is two seconds long.
  EXPECT_NEAR(synthesize("engine", 8000, 2).seconds(), 2, 0.01);
}

TEST(SoundSynth, ThePhoneRingsThenPausesSoThatItLoopsAsARing) {
  Clip c = synthesize("ring", 22050, 1);
  size_t half = c.samples.size() / 2;
  // Compares the first third with the last quarter: of 12 samples, 0 to 3 against 9 to 11.
  EXPECT_GT(rms(c, 0, c.samples.size() / 3), 10 * rms(c, half + half / 2));
}

TEST(SoundSynth, UnknownNamesGiveAShortBellAndSaySo) {
  // Starts as true, so the check below proves that the call wrote false.
  bool known = true;
  Clip c = synthesize("trumpet", 22050, 0.5f, &known);
  EXPECT_FALSE(known);
  EXPECT_NEAR(c.seconds(), 0.5, 0.05);
  EXPECT_GT(rms(c), 0.01);
}

TEST(SoundSynth, NotesFollowEqualTemperament) {
  EXPECT_FLOAT_EQ(midiToHz(69), 440);
  // Twelve semitones above 69 doubles the frequency.
  EXPECT_NEAR(midiToHz(81), 880, 0.01);
  EXPECT_NEAR(midiToHz(60), 261.63, 0.01);
}

}  // namespace
}  // namespace sc

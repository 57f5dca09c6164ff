/*
 * Plays clips of one constant level into a mixer, mixes a short stretch into a float buffer and
 * looks at single frames of it. The clips are at 1000 Hz, so in a 1000 Hz mixer one output frame
 * is one sample and one millisecond. A test that expects a voice to have ended first mixes past
 * the end of its clip.
 */
#include "engine/audio/Mixer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sc {
namespace {

std::shared_ptr<const Clip> tone(size_t n, int16_t level = 10000) {
  auto c = std::make_shared<Clip>();
  c->rate = 1000;
  c->samples.assign(n, level);
  return c;
}

struct Out {
  std::vector<float> frames;
  float left(size_t i) const { return frames[i * 2]; }
  float right(size_t i) const { return frames[i * 2 + 1]; }
  float peak() const {
    float p = 0;
    for (float f : frames) p = std::max(p, std::fabs(f));
    return p;
  }
};

// Mixes n stereo frames, left before right, so the buffer holds 2n floats. A second call on the
// same mixer goes on from where the first stopped.
Out run(Mixer& m, int n) {
  Out o;
  o.frames.resize(static_cast<size_t>(n) * 2);
  m.mix(o.frames.data(), n);
  return o;
}

TEST(Mixer, AOneShotPlaysOnceAndEnds) {
  Mixer m(1000);
  uint32_t v = m.play(tone(100), 1, false);
  ASSERT_NE(v, 0u);
  Out a = run(m, 150);
  EXPECT_GT(a.left(50), 0.1f);
  EXPECT_EQ(a.left(120), 0.0f);
  EXPECT_FALSE(m.playing(v));
  EXPECT_EQ(m.voices(), 0u);
}

TEST(Mixer, ALoopGoesOnUntilStopped) {
  Mixer m(1000);
  uint32_t v = m.play(tone(100), 1, true);
  run(m, 1000);
  EXPECT_TRUE(m.playing(v));
  EXPECT_GT(run(m, 10).left(5), 0.1f);
  m.stop(v);
  EXPECT_EQ(run(m, 10).peak(), 0.0f);
}

TEST(Mixer, VolumesMultiplyAndZeroIsSilent) {
  struct Case {
    float master, voice;
  } cases[] = {{1, 1}, {0.5f, 1}, {1, 0.5f}, {0, 1}, {1, 0}};
  float full = 0;
  for (auto& c : cases) {
    Mixer m(1000);
    m.setMaster(c.master);
    m.play(tone(100, 4000), c.voice, true);
    float level = run(m, 10).left(5);
    if (c.master == 1 && c.voice == 1) full = level;
    // Silence is compared exactly. The other cases are measured against the 1 x 1 case, which must
    // stay first in the table because it sets the divisor.
    if (c.master * c.voice == 0) {
      EXPECT_EQ(level, 0.0f);
    } else {
      EXPECT_NEAR(level / full, c.master * c.voice, 0.05f) << c.master << " x " << c.voice;
    }
  }
}

TEST(Mixer, PanAndPitch) {
  Mixer m(1000);
  m.play(tone(1000), 1, false, -1);
  Out o = run(m, 10);
  EXPECT_GT(o.left(5), 0.1f);
  EXPECT_EQ(o.right(5), 0.0f);
  // Twice the speed ends the clip in half the time.
  Mixer fast(1000);
  uint32_t v = fast.play(tone(100), 1, false);
  fast.setPitch(v, 2);
  // At double speed the 100 samples last 50 frames, so 60 frames pass the end.
  run(fast, 60);
  EXPECT_FALSE(fast.playing(v));
}

TEST(Mixer, ClipsOfAnotherRateAreResampled) {
  Mixer m(2000);
  // In a 2000 Hz mixer that is 200 frames: still playing after 150, over after 210.
  uint32_t v = m.play(tone(100), 1, false);  // 0.1 s at 1000 Hz
  run(m, 150);
  EXPECT_TRUE(m.playing(v));
  run(m, 60);
  EXPECT_FALSE(m.playing(v));
  EXPECT_EQ(m.play(nullptr, 1, false), 0u);
}

}  // namespace
}  // namespace sc

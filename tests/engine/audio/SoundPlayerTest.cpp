// SoundSources play while shown; one-shots at a point; the global volume.
#include "engine/audio/SoundPlayer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/SdlAudio.hpp"
#include "platform/Services.hpp"
#include "platform/SoundSource.hpp"

namespace sc {
namespace {

class SoundPlayerTest : public ::testing::Test {
 protected:
  // The final 0 keeps a driver that the environment already names, so a run can choose another
  // one. This is set before the fixture builds its first SdlAudio.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  SoundPlayerTest() : rt("/nonexistent") {
    services().time = &rt;
    services().scenes = &rt;
    audio = std::make_unique<SdlAudio>();
    audio->waitForClips();
    player = std::make_unique<SoundPlayer>(rt, *audio);
    playerOn = rt.addSystem(player.get());
  }
  // The registration goes first, while the player it was made for still exists. The service table
  // holds the address of rt, so it is emptied before rt is destroyed.
  ~SoundPlayerTest() override {
    playerOn.reset();
    services() = ServiceTable{};
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
  }
  // Members are destroyed in reverse order, so the player goes before the audio and the runtime it
  // was built on.
  Runtime rt;
  std::unique_ptr<SdlAudio> audio;
  std::unique_ptr<SoundPlayer> player;
  Registration playerOn;
};

// Three cases in one scene: a shown looping source, a source on a hidden object, and a shown
// source that must not start by being shown.
const char* kScene = R"({"assets": {"sounds": {"music": {"synth": "music"}, "click": {"synth": "click"}}},
  "objects": [
    {"name": "BgSound", "components": [{"type": "SoundSource", "clip": "music", "loop": true}]},
    {"name": "Click", "active": false, "components": [{"type": "SoundSource", "clip": "click"}]},
    {"name": "Quiet", "components": [{"type": "SoundSource", "clip": "click", "playOnShow": false}]}
  ]})";

TEST_F(SoundPlayerTest, ShownSourcesPlayAndHiddenOnesStop) {
  rt.loadFromText("Sounds", kScene);
  frames(1);
  EXPECT_EQ(player->active(), 1u) << "the music plays; the hidden click and the quiet source do not";
  rt.findPath("/Click")->show();
  frames(1);
  EXPECT_EQ(player->active(), 2u);
  rt.findPath("/BgSound")->hide();
  frames(1);
  EXPECT_EQ(player->active(), 1u);
  rt.findPath("/BgSound")->show();
  frames(1);
  EXPECT_EQ(player->active(), 2u) << "shown again, it plays again";
}

TEST_F(SoundPlayerTest, AOneShotSourceEndsAndStartsOnlyWhenShownAgain) {
  rt.loadFromText("Sounds", kScene);
  // Hidden before the first frame, so the looping music is not counted and the click is the one
  // active sound.
  rt.findPath("/BgSound")->hide();
  rt.findPath("/Click")->show();
  frames(1);
  ASSERT_EQ(player->active(), 1u);
  if (!audio->open()) GTEST_SKIP() << "no audio device: " << audio->deviceError();
  // These frames pass without sleeping, so little real time goes by. The loop below then allows
  // about half a second more, 50 sleeps of 10 ms, and stops early once the clip has ended.
  frames(30);  // the dummy device consumes the clip in real time
  for (int i = 0; i < 50 && player->active() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    frames(1);
  }
  EXPECT_EQ(player->active(), 0u);
  frames(10);
  EXPECT_EQ(player->active(), 0u) << "a finished one-shot does not start again by itself";
  rt.findPath("/Click")->hide();
  frames(1);
  rt.findPath("/Click")->show();
  frames(1);
  EXPECT_EQ(player->active(), 1u);
}

TEST_F(SoundPlayerTest, DisabledSourcesAreSilentAndSceneChangesStopEverything) {
  rt.loadFromText("Sounds", kScene);
  frames(1);
  rt.findPath("/BgSound")->find<SoundSource>()->setEnabled(false);
  frames(1);
  EXPECT_EQ(player->active(), 0u);
  rt.findPath("/BgSound")->find<SoundSource>()->setEnabled(true);
  frames(1);
  EXPECT_EQ(player->active(), 1u);
  rt.loadFromText("Empty", R"({"objects": []})");
  frames(1);
  EXPECT_EQ(player->active(), 0u);
}

TEST_F(SoundPlayerTest, GlobalVolumeIsKeptInRangeAndOneShotsAreCounted) {
  audio->setVolume(2);
  EXPECT_EQ(audio->volume(), 1);
  audio->setVolume(-1);
  EXPECT_EQ(audio->volume(), 0);
  Sound s;
  s.synth = "click";
  audio->playOnce(&s, {0, 0, 0}, 1);
  // A call without a sound is counted too: two calls give a count of 2.
  audio->playOnce(nullptr, {0, 0, 0}, 1);
  EXPECT_EQ(audio->played(), 2);
}

}  // namespace
}  // namespace sc

/*
 * Matches mixer voices to the state of the scene's sound sources once per frame. attach() collects
 * the sources and cameras when a scene loads, and frameEnd() places the listener, then compares
 * each source's state with that of the frame before to start, stop or adjust its voice. The raw
 * pointers held here are dropped when the scene unloads.
 */
#include "engine/audio/SoundPlayer.hpp"

#include <cmath>

#include "engine/audio/SdlAudio.hpp"
#include "platform/SceneObject.hpp"
#include "platform/SoundSource.hpp"
#include "platform/Vehicle.hpp"
#include "platform/ViewCamera.hpp"

namespace sc {

SoundPlayer::SoundPlayer(Runtime& runtime, SdlAudio& audio) : runtime_(runtime), audio_(audio) {
  attach(runtime_.scene());
}

SoundPlayer::~SoundPlayer() {
  for (auto& t : sources_)
    if (t.voice) audio_.stop(t.voice);
}

void SoundPlayer::attach(Scene* scene) {
  for (auto& t : sources_)
    if (t.voice) audio_.stop(t.voice);
  sources_.clear();
  cameras_.clear();
  if (!scene) return;
  for (auto* c : scene->components()) {
    if (auto* s = dynamic_cast<SoundSource*>(c)) {
      Vehicle* v = nullptr;
      // Takes the nearest vehicle, looking at the source's own object first and then up through
      // its parents.
      for (SceneObject* o = s->object(); o && !v; o = o->parent()) v = o->find<Vehicle>();
      sources_.push_back({s, v});
    } else if (auto* cam = dynamic_cast<ViewCamera*>(c)) {
      cameras_.push_back(cam);
    }
  }
}

void SoundPlayer::sceneLoaded(Scene& scene) { attach(&scene); }
void SoundPlayer::sceneUnloading(Scene&) { attach(nullptr); }

size_t SoundPlayer::active() const {
  size_t n = 0;
  for (auto& t : sources_) n += t.voice ? 1 : 0;
  return n;
}

void SoundPlayer::frameEnd() {
  if (sources_.empty() && cameras_.empty()) attach(runtime_.scene());
  ViewCamera* cam = nullptr;
  // The live camera with the highest priority wins; on a tie the first one found stays.
  for (auto* c : cameras_)
    if (!c->state().destroyed && c->isLive() && (!cam || c->priority > cam->priority)) cam = c;
  if (cam) audio_.setListener(cam->transform().position(), cam->transform().right());

  for (auto& t : sources_) {
    SoundSource& s = *t.source;
    bool live = !s.state().destroyed && s.isLive() && s.clip;
    // Looping sounds of the scene are its music; one-shots and a cart's hum are effects.
    const float gain = s.volume * ((s.loop && !t.vehicle) ? audio_.musicVolume() : audio_.effectsVolume());
    if (live && !t.live) {
      t.done = false;
      if (s.playOnShow) t.voice = audio_.start(*s.clip, gain, s.loop);
    } else if (!live && t.live) {
      if (t.voice) audio_.stop(t.voice);
      t.voice = 0;
      t.done = false;
    } else if (live && s.playOnShow && !t.voice && !t.done) {
      // The clip was still being made when the source showed.
      t.voice = audio_.start(*s.clip, gain, s.loop);
    }
    t.live = live;
    if (!t.voice) continue;
    // The mixer has dropped a finished one-shot. Marking it done keeps the retry above from
    // playing it again until the source has been hidden and shown.
    if (!audio_.playing(t.voice)) {
      t.voice = 0;
      t.done = true;
      continue;
    }
    float pitch = 1;
    // The clip can be read here because a source without one is not live and has lost its voice
    // above. Pitch runs from 0.8 at rest through 1.4 at half of topSpeed to 2.0.
    if (t.vehicle && s.clip->synth == "engine" && !t.vehicle->state().destroyed && t.vehicle->topSpeed > 0)
      pitch = 0.8f + 1.2f * std::min(1.0f, std::fabs(t.vehicle->speed()) / t.vehicle->topSpeed);
    audio_.setVoice(t.voice, gain, pitch);
  }
}

}  // namespace sc

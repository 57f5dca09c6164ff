#pragma once
// Plays the scene's SoundSources: a source on a shown object with
// `playOnShow` plays its clip when it becomes shown and enabled (looping
// when `loop`), and stops when it is hidden or disabled. Its volume follows
// the source's; an engine hum on a cart follows the cart's speed.
// The listener is the drawing camera.

#include <cstdint>
#include <vector>

#include "engine/core/Runtime.hpp"

namespace sc {

class SdlAudio;
class SoundSource;
class Vehicle;
class ViewCamera;

class SoundPlayer final : public System {
 public:
  SoundPlayer(Runtime& runtime, SdlAudio& audio);
  ~SoundPlayer() override;

  void sceneLoaded(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;
  /// Starts and stops voices to match the sources.
  void frameEnd() override;
  /// Voices now playing for sources.
  size_t active() const;

 private:
  struct Tracked {
    SoundSource* source;
    Vehicle* vehicle;  // on the source's object or an ancestor; pitch follows its speed
    bool live = false;
    bool done = false;  // a one-shot that finished while still shown
    uint32_t voice = 0;
  };
  void attach(Scene* scene);
  Runtime& runtime_;
  SdlAudio& audio_;
  std::vector<Tracked> sources_;
  std::vector<ViewCamera*> cameras_;
};

}  // namespace sc

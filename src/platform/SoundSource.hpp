#pragma once
#include "platform/Asset.hpp"
#include "platform/Component.hpp"

namespace sc {

/// Plays a sound from its object; loops while shown when `loop` is set.
class SoundSource : public Component {
  SC_COMPONENT(SoundSource)
 public:
  Sound* clip = nullptr;
  float volume = 1;  // 0..1, times the global volume
  bool loop = false;
  bool playOnShow = true;
};

}  // namespace sc

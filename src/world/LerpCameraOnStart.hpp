#pragma once
// A camera that glides toward a target pose, closing a fixed fraction of the
// gap each frame; asks for the 1280x720 window at first run.

#include "platform/Component.hpp"

class LerpCameraOnStart : public sc::Component {
  SC_COMPONENT(LerpCameraOnStart)
 public:
  sc::Transform* Target = nullptr;  // the pose to glide to
  float Speed = 1;                  // fraction of the gap per second
  bool Lerp = true;                 // gliding on or off

  void onFirstRun() override;
  void everyFrame() override;
};

#pragma once
// Steers Santa on foot with the touch controls, per frame (not scaled by frame time).

#include "platform/Component.hpp"

class SantaControl : public sc::Component {
  SC_COMPONENT(SantaControl)
 public:
  float SantaSpeed = 0;  // scene units per frame at full forward input
  float SantaRot = 0;    // degrees per frame at full sideways input
  float maxSpeed = 0;    // not read
  float xacc = 0;        // not read
  static bool HeliOn;    // cleared at first run; not read
  static bool HeliOn1;   // cleared at first run; not read

  void onFirstRun() override;
  void everyFrame() override;
};

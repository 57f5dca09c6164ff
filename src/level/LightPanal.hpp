#pragma once
// A chaser over a row of decorative lights: three cursors 0.4 s apart flip
// one light each every 0.1 s.

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class LightPanal : public sc::Component {
  SC_COMPONENT(LightPanal)
 public:
  std::vector<sc::SceneObject*> LightsChili;  // the lights in chase order
  int32_t lightIndex = 0;                     // cursor of the first chase
  int32_t Index = 0;                          // cursor of the second chase
  int32_t repeat = 0;                         // cursor of the third chase

  void onFirstRun() override;

  /// First chase: flips the light at `lightIndex` and advances it.
  void LightsActive();
  /// Second chase: flips the light at `Index` and advances it.
  void LightsDesActive();
  /// Third chase: flips the light at `repeat` and advances it.
  void LightsActiveRapet();

 private:
  void flipAndAdvance(int32_t& cursor);
};

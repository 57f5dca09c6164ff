#pragma once
// Scrolls the main texture of its object's own material sideways.

#include "platform/Asset.hpp"
#include "platform/Component.hpp"

class loopbg : public sc::Component {
  SC_COMPONENT(loopbg)
 public:
  float _Speed = 0;                         // texture widths per second
  sc::Material* _ScrollMaterial = nullptr;  // the renderer's own material, taken at first run

  void onFirstRun() override;
  void everyFrame() override;
};

#pragma once
// Asks for the game's 1280x720 window once, at start-up.

#include "platform/Component.hpp"

class StartingResolution : public sc::Component {
  SC_COMPONENT(StartingResolution)
 public:
  void onFirstRun() override;
};

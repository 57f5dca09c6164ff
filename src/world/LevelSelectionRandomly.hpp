#pragma once
// Shows one of nine scenery variants, chosen at random at first run.

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class LevelSelectionRandomly : public sc::Component {
  SC_COMPONENT(LevelSelectionRandomly)
 public:
  int32_t index = 0;                     // the variant chosen, 0-8
  std::vector<sc::SceneObject*> Levels;  // the variants; at least 9

  void onFirstRun() override;
};

#pragma once
// Shows the level's guidance arrow when its route begins.

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace sc {
class SceneObject;
}

class ArrowDirection : public sc::Component {
  SC_COMPONENT(ArrowDirection)
 public:
  /// The arrow component of the current scene; set at first run.
  static sc::Ref<ArrowDirection> Instance;

  std::vector<sc::SceneObject*> Arrows;  // by Delivery level number; Parking uses entry 1
  int32_t getLevel = 0;
  int32_t getLevel2 = 0;

  void onFirstRun() override;

  /// Shows the arrow of the stored Delivery level; a level past the list shows nothing.
  void ArrowOn();
  /// Shows arrow 1, whatever the stored Parking level.
  void ArrowOn2();
};

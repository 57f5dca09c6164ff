#pragma once
// A panel that takes the whole player's attention (the pause, the completion,
// the time-up): while it shows, the driving controls and the small map that
// would peek out around it are put away, and they come back when it goes.

#include <vector>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class CoveringPanel : public sc::Component {
  SC_COMPONENT(CoveringPanel)
 public:
  std::vector<sc::SceneObject*> Covers;  // what hides while the panel shows

  /// The panel shows: hides every shown entry of `Covers`.
  void onActivate() override;
  /// The panel goes: shows again what it hid.
  void onDeactivate() override;

 private:
  std::vector<sc::SceneObject*> hidden_;
};

#pragma once
// The checkpoints after the current one, dimmed: while a route runs, the
// dimmed look of each of the next `Count` checkpoints is shown, so that the
// player sees where the route goes and that its rings come one after the
// other. The current checkpoint itself stays the one lit (PointCollection).

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}  // namespace sc

class RouteAhead : public sc::Component {
  SC_COMPONENT(RouteAhead)
 public:
  std::vector<sc::SceneObject*> Ahead;  // the dimmed look of each checkpoint, in route order; none: no look
  int32_t Count = 2;                    // how many checkpoints after the current one are shown

  void onActivate() override;
  void everyFrame() override;

 private:
  void showAfter(int32_t current);
  int32_t shownAfter_ = -2;  // the current checkpoint they were last shown for
};

#pragma once
// Put on the route of a mode's first level: when the route appears (the call
// answered, or Santa aboard), a short hint says that the rings count in
// order. The hint itself fades and goes (its FadeAway).

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}  // namespace sc

class RouteHint : public sc::Component {
  SC_COMPONENT(RouteHint)
 public:
  sc::SceneObject* Hint = nullptr;  // the hint shown; none: nothing is shown

  void onActivate() override;
};

#pragma once
// A button's panel change in the variant's menu, whose panels no controller
// operation opens: the objects of `Show` are shown and those of `Hide`
// hidden. `Forward` and `Back` do the same; the name says which way the
// player goes (Esc presses a Back, the autopilot goes Forward).

#include <vector>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class PanelSwitch : public sc::Component {
  SC_COMPONENT(PanelSwitch)
 public:
  std::vector<sc::SceneObject*> Show;
  std::vector<sc::SceneObject*> Hide;

  /// Goes on to the next panel: hides `Hide`, then shows `Show`.
  void Forward();
  /// Goes back: hides `Hide`, then shows `Show`.
  void Back();

 private:
  void apply();
};

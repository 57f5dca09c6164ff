#pragma once
// A close control for an overlay panel that no menu operation hides (the
// claim panel shared by both spin wheels).

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class PanelClose : public sc::Component {
  SC_COMPONENT(PanelClose)
 public:
  sc::SceneObject* Panel = nullptr;  // the panel to hide

  /// Hides `Panel`.
  void Close();
};

#pragma once
// A close control for an overlay panel that no menu operation hides (the
// claim panel shared by both spin wheels).

#include <vector>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
class TextLabel;
}  // namespace sc

class PanelClose : public sc::Component {
  SC_COMPONENT(PanelClose)
 public:
  sc::SceneObject* Panel = nullptr;   // the panel to hide
  std::vector<sc::TextLabel*> Texts;  // emptied at the close, so the next prize shows alone

  /// Hides `Panel` and empties `Texts`.
  void Close();
};

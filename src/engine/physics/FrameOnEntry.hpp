#pragma once
#include <string>
#include <vector>

#include "platform/Component.hpp"

namespace sc {

class SceneObject;

/// Put on a trigger volume (a delivery point): the first entry of a body tagged `tag` (any body
/// when empty) turns every chase camera of the scene to frame the cart together with `places`,
/// so that what happens there is seen.
class FrameOnEntry : public Component {
  SC_COMPONENT(FrameOnEntry)
 public:
  std::string tag;
  std::vector<SceneObject*> places;  // none entries are left out

  void onTriggerEntry(const Contact& contact) override;

 private:
  bool done_ = false;
};

}  // namespace sc

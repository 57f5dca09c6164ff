#pragma once
// A place the small map marks while its object is shown: a checkpoint or the
// delivery point. Marks outside the map's reach sit on its edge, toward them.

#include <vector>

#include "platform/Component.hpp"

namespace sc {

class MapMark : public Component {
  SC_COMPONENT(MapMark)
 public:
  int kind = 0;  // 0 checkpoint, 1 delivery point

  void onActivate() override;
  void onDeactivate() override;
  void onTeardown() override;
  /// The marks whose objects are shown now, in the order they were shown.
  static const std::vector<const MapMark*>& shown();
};

}  // namespace sc

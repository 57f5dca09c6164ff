#pragma once
// A place the small map marks while its object is shown: a checkpoint or the
// delivery point. Marks outside the map's reach sit on its edge, toward them.

#include <vector>

#include "platform/Component.hpp"

namespace sc {

class MapMark : public Component {
  SC_COMPONENT(MapMark)
 public:
  int kind = 0;  // 0 the current checkpoint, 1 the delivery point, 2 a later checkpoint (marked dimmer)

  void onActivate() override;
  void onDeactivate() override;
  void onTeardown() override;
  /// The marks whose objects are shown now, in the order they were shown.
  static const std::vector<const MapMark*>& shown();
};

}  // namespace sc

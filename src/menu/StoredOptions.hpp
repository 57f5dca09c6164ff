#pragma once
// The player's options the engine asks for (the small map, the steering),
// answered from the settings panel's stored settings: their keys and
// defaults live in its table alone.

#include "platform/PlayerOptions.hpp"

class StoredOptions : public sc::PlayerOptions {
 public:
  /// "ShowMap" on (never written: on).
  bool mapShown() const override;
  /// Writes "ShowMap": 1 shown, 0 hidden.
  void setMapShown(bool shown) override;
  /// "MapNorthUp" on (never written: off, the map turns with the cart).
  bool mapNorthUp() const override;
  /// "InvertSteering" on (never written: off).
  bool steeringInverted() const override;
};

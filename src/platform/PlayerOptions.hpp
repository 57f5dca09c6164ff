#pragma once
// The player's choices that the engine itself acts on: the level screen's
// small map and the controller's steering. The game keeps them (under its own
// stored keys, with its own defaults) and answers; the engine only asks, so it
// names no stored key. Without an answerer the map shows, turns with the cart,
// and the stick steers as it points.

namespace sc {

class PlayerOptions {
 public:
  virtual ~PlayerOptions() = default;
  /// Whether the small map is shown.
  virtual bool mapShown() const = 0;
  /// Keeps the map shown or hidden (the map key), for good.
  virtual void setMapShown(bool shown) = 0;
  /// Whether the map keeps north up (otherwise it turns with the cart).
  virtual bool mapNorthUp() const = 0;
  /// Whether the controller's stick steers the other way round.
  virtual bool steeringInverted() const = 0;
};

}  // namespace sc

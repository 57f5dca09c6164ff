#pragma once
// The level's countdown: one tick a second while the level runs; the level
// fails on the tick after 00:00.

#include <cstdint>
#include <string>

#include "platform/Component.hpp"

namespace sc {
class TextLabel;
}

class GameTime : public sc::Component {
  SC_COMPONENT(GameTime)
 public:
  sc::TextLabel* TimeR = nullptr;  // the countdown display
  int32_t Seconds = 5;             // seconds left
  float at = 0;                    // game seconds since the last tick

  void onActivate() override;
  void everyFrame() override;

  /// The display text of `Seconds`: minutes and seconds of two digits each, e.g. "01:15", "00:-01".
  std::string formateTime();
  /// Takes `seconds` off the time left, never below 0 (the countdown alone ends a level), and shows the
  /// time left at once.
  void takeTime(int32_t seconds);
};

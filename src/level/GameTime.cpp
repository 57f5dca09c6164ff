#include "level/GameTime.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "level/LevelController.hpp"
#include "platform/Services.hpp"
#include "platform/TextLabel.hpp"

namespace {

// At least two digits; a negative number keeps its sign in front of them.
std::string twoDigits(int32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%02d", n < 0 ? "-" : "", std::abs(n));
  return buf;
}

// Minutes and seconds of two digits each.
std::string clockText(int32_t seconds) {
  int32_t minutes = seconds / 60;
  int32_t rest = seconds - 60 * minutes;
  return twoDigits(minutes) + ":" + twoDigits(rest);
}

}  // namespace

void GameTime::onActivate() {
  // The box shows the starting time from the moment it appears, not an empty box for a second.
  TimeR->text = formateTime();
  sc::time().setTimeScale(1);
}

void GameTime::everyFrame() {
  LevelController* level = levelControllerOf(*this);
  if (!level) return;
  at += sc::time().frameTime();
  if (at >= 1.0f && level->levelRunning()) {
    TimeR->text = formateTime();
    --Seconds;
    at = 0;  // time beyond the full second is dropped
  }
  if (Seconds < -1) level->ShowLevelFailed();
}

std::string GameTime::formateTime() { return clockText(Seconds); }

void GameTime::takeTime(int32_t seconds) {
  if (seconds <= 0 || Seconds <= 0) return;
  Seconds = std::max<int32_t>(0, Seconds - seconds);
  // A tick shows the time and then counts it down: the display stays one second ahead of `Seconds`.
  if (TimeR && !TimeR->text.empty()) TimeR->text = clockText(Seconds + 1);
}

SC_REGISTER(GameTime) {
  SC_FIELD(TimeR);
  SC_FIELD(Seconds);
  SC_FIELD(at);
  SC_QUERY(formateTime);
}

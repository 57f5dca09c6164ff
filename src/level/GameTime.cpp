#include "level/GameTime.hpp"

#include <cstdio>
#include <cstdlib>

#include "level/LevelController.hpp"
#include "platform/Checked.hpp"
#include "platform/Services.hpp"
#include "platform/TextLabel.hpp"

namespace {

// At least two digits; a negative number keeps its sign in front of them.
std::string twoDigits(int32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%02d", n < 0 ? "-" : "", std::abs(n));
  return buf;
}

}  // namespace

void GameTime::onActivate() {
  if (sc::TextLabel* text = SC_GIVEN(TimeR)) text->text.clear();
  sc::time().setTimeScale(1);
}

void GameTime::everyFrame() {
  LevelController* level = levelControllerOf(*this);
  if (!level) return;
  at += sc::time().frameTime();
  if (at >= 1.0f && level->levelRunning()) {
    // Without its text the countdown still runs and ends the level.
    if (sc::TextLabel* text = SC_GIVEN(TimeR)) text->text = formateTime();
    --Seconds;
    at = 0;  // time beyond the full second is dropped
  }
  if (Seconds < -1) level->ShowLevelFailed();
}

std::string GameTime::formateTime() {
  int32_t minutes = Seconds / 60;
  int32_t rest = Seconds - 60 * minutes;
  return twoDigits(minutes) + ":" + twoDigits(rest);
}

SC_REGISTER(GameTime) {
  SC_FIELD(TimeR);
  SC_FIELD(Seconds);
  SC_FIELD(at);
  SC_QUERY(formateTime);
}

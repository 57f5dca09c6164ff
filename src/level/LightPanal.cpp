/*
 * Runs three chases over one row of lights, each a repeating call with its own cursor. All share
 * flipAndAdvance, which toggles a light instead of setting it, so the state of a light depends on
 * how many cursors have passed. When the second chase starts at light 0, the first is at light 4,
 * given enough lights.
 */
#include "level/LightPanal.hpp"

#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

namespace {
constexpr float kChaseStep = 0.1f;  // s between flips of one chase
}  // namespace

void LightPanal::onFirstRun() {
  lightIndex = 0;
  Index = 0;
  repeat = 0;
  scheduleRepeating("LightsActive", 0.1f, kChaseStep);
  scheduleRepeating("LightsDesActive", 0.5f, kChaseStep);
  scheduleRepeating("LightsActiveRapet", 0.9f, kChaseStep);
}

void LightPanal::flipAndAdvance(int32_t& cursor) {
  // A cursor outside the lights (set so by the scene) starts the chase over.
  if (!sc::inRange(cursor, LightsChili.size())) {
    sc::warnBadIndex("LightsChili", cursor, LightsChili.size());
    cursor = 0;
    return;
  }
  if (sc::SceneObject* light = sc::entry(LightsChili, cursor, "LightsChili"))
    light->setShown(!light->shownSelf());
  // The check above ensures at least one light here. With 8 lights, cursor 7 wraps to 0; a null
  // entry is passed over but still takes its step.
  cursor = cursor == static_cast<int32_t>(LightsChili.size()) - 1 ? 0 : cursor + 1;
}

void LightPanal::LightsActive() { flipAndAdvance(lightIndex); }
void LightPanal::LightsDesActive() { flipAndAdvance(Index); }
void LightPanal::LightsActiveRapet() { flipAndAdvance(repeat); }

SC_REGISTER(LightPanal) {
  SC_FIELD(LightsChili);
  SC_FIELD(lightIndex);
  SC_FIELD(Index);
  SC_FIELD(repeat);
  SC_METHOD(LightsActive);
  SC_METHOD(LightsDesActive);
  SC_METHOD(LightsActiveRapet);
}

/*
 * Moves and turns its object toward a target pose by the same fraction of the gap.
 */
#include "world/LerpCameraOnStart.hpp"

#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"

void LerpCameraOnStart::onFirstRun() { sc::screen().requestResolution(1280, 720, false); }

void LerpCameraOnStart::everyFrame() {
  if (!Lerp || !Target) return;
  float f = Speed * sc::time().frameTime();
  // Clamped so that a long frame lands on the target: Speed 1 at 0.02 s closes 2% of the gap.
  f = f < 0 ? 0 : (f > 1 ? 1 : f);
  sc::Transform& t = transform();
  t.setPosition(t.position() + (Target->position() - t.position()) * f);
  t.setRotation(sc::nlerpClamped(t.rotation(), Target->rotation(), f));
}

SC_REGISTER(LerpCameraOnStart) {
  SC_FIELD(Target);
  SC_FIELD(Speed);
  SC_FIELD(Lerp);
}

/*
 * Turns two touch axes into movement each frame: first a step along the current forward direction,
 * then a change of yaw, so a turn affects the step of the following frame.
 */
#include "level/SantaControl.hpp"

#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"

bool SantaControl::HeliOn = false;
bool SantaControl::HeliOn1 = false;

void SantaControl::onFirstRun() {
  HeliOn = false;
  HeliOn1 = false;
  // Written only when the key is absent, so a stored choice survives.
  if (!sc::store().hasKey("TYPE")) sc::store().writeInt("TYPE", 1);
}

void SantaControl::everyFrame() {
  sc::Transform& t = transform();
  float v = sc::touch().axis("Vertical", "HControls");
  t.translate(t.forward() * (v * SantaSpeed));
  float h = sc::touch().axis("Horizontal", "HControls");
  // Only the yaw survives: pitch and roll are forced to 0.
  t.setLocalEuler({0.0f, t.localEuler().y + h * SantaRot, 0.0f});
}

SC_REGISTER(SantaControl) {
  SC_FIELD(SantaSpeed);
  SC_FIELD(SantaRot);
  SC_FIELD(maxSpeed);
  SC_FIELD(xacc);
  SC_STATIC(HeliOn);
  SC_STATIC(HeliOn1);
}

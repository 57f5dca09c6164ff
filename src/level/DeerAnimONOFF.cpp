/*
 * Turns gear changes into the animal's running look. The hook sets one static flag, and each
 * component copies it to its own animation every frame, so all animals switch together.
 */
#include "level/DeerAnimONOFF.hpp"

#include "platform/AnimationController.hpp"
#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "platform/Vehicle.hpp"

bool DeerAnimONOFF::WalkAnim = false;

namespace {
// The vehicle controller's one call into the game: any completed gear change, reverse included.
const bool kHooked = [] {
  // Installed during static initialization, so no instance has to exist for a gear change to
  // count.
  sc::Vehicle::gearChanged() = [](int) { DeerAnimONOFF::WalkAnim = true; };
  return true;
}();
}  // namespace

void DeerAnimONOFF::onFirstRun() {
  anim = object()->find<sc::AnimationController>();
  if (SC_GIVEN(anim)) {
    anim->setFlag("run", false);
    anim->setFlag("idle", true);
  }
  // Writes the default 1 only when nothing is stored, keeping an earlier choice.
  if (!sc::store().hasKey("TYPE")) sc::store().writeInt("TYPE", 1);
}

void DeerAnimONOFF::everyFrame() {
  if (!anim) return;  // warned about at first run
  anim->setFlag("run", WalkAnim);
  anim->setFlag("idle", !WalkAnim);
}

void DeerAnimONOFF::animationidile() {
  if (SC_GIVEN(anim)) anim->setFlag("run", false);
  // The dust stays hidden afterwards; everyFrame() restores only the two flags.
  sc::hide(SC_GIVEN(Dust));
  if (anim) anim->setFlag("idle", true);
}

void DeerAnimONOFF::WalkCart() {}

SC_REGISTER(DeerAnimONOFF) {
  SC_FIELD(anim);
  SC_FIELD(Dust);
  SC_STATIC(WalkAnim);
  SC_METHOD(animationidile);
  SC_METHOD(WalkCart);
}

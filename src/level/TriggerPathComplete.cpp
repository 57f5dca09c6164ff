#include "level/TriggerPathComplete.hpp"

#include "level/LevelController.hpp"
#include "platform/AnimationController.hpp"
#include "platform/Body.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "platform/Vehicle.hpp"

namespace {
constexpr float kWalkStep = 0.02f;   // s between the child's steps
constexpr float kArrival = 3.0f;     // scene units from the cart that count as arrived
constexpr float kStopDrag = 10.0f;   // 1/s: the cart slows to a stop
constexpr float kPanelDelay = 2.0f;  // s from the delivery to the completion
}  // namespace

sc::SceneObject* TriggerPathComplete::selectedCart() const {
  if (LevelController* level = levelControllerOf(*this)) return level->drivenCart();
  return sc::entry(Carts, sc::storedOr("CartNo", 0, 6, 0), "CartNo");
}

void TriggerPathComplete::onTriggerEntry(const sc::Contact& contact) {
  if (!contact.object || contact.object->tag() != "Player") return;
  if (sc::AnimationController* child = SC_GIVEN(Boy)) child->setFlag("Idle", true);
  // Switching the volume off makes the delivery fire once.
  if (auto* box = object()->find<sc::BoxVolume>()) box->setEnabled(false);
  scheduleRepeating("walkboy", kWalkStep, kWalkStep);
  if (sc::SceneObject* cart = selectedCart())
    if (sc::Vehicle* v = cart->find<sc::Vehicle>(); v && v->body()) v->body()->setLinearDrag(kStopDrag);
  if (LevelController* level = levelControllerOf(*this)) level->jingel();
  schedule("Activate_Panel", kPanelDelay);
}

void TriggerPathComplete::walkboy() {
  sc::SceneObject* cartObject = selectedCart();
  // No cart to walk to, or no child to walk: the completion still comes after 2 s.
  sc::AnimationController* boy = SC_GIVEN(Boy);
  if (!cartObject || !boy) return;
  sc::Transform& child = boy->object()->transform();
  sc::Vec3 cart = cartObject->transform().position();
  child.setPosition(sc::moveTowards(child.position(), cart, sc::time().frameTime()));
  if (glm::length(child.position() - cart) < kArrival) {
    cancelScheduled("walkboy");
    boy->setFlag("Idle", false);
    schedule("Activate_Panel", 0.01f);
    if (LevelController* level = levelControllerOf(*this)) level->Sound();
  }
}

// Runs twice per delivery; the controller's own guard makes the first one count.
void TriggerPathComplete::Activate_Panel() {
  if (LevelController* level = levelControllerOf(*this)) level->ShowLevelCompleted();
}

SC_REGISTER(TriggerPathComplete) {
  SC_FIELD(Boy);
  SC_FIELD(Carts);
  SC_METHOD(walkboy);
  SC_METHOD(Activate_Panel);
}

/*
 * Runs the boarding sequence on scheduled calls. A repeating step moves the figure towards the
 * selected cart until it is near enough, then cancels itself and schedules two single calls: one
 * hides the figure's body, the other shows the driving panel, notifies the level controller and
 * hides this object.
 */
#include "level/SantaMove.hpp"

#include "level/LevelController.hpp"
#include "platform/AnimationController.hpp"
#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "platform/SkinnedFigure.hpp"

namespace {
constexpr float kWalkStep = 0.02f;  // s between steps
constexpr float kBoarding = 2.0f;   // scene units from the cart that count as arrived
}  // namespace

void SantaMove::onFirstRun() { scheduleRepeating("SantaWalk", kWalkStep, kWalkStep); }

void SantaMove::SantaWalk() {
  // A stored cart number outside 0-6 reads as 0.
  sc::SceneObject* cart = sc::entry(Carts, sc::storedOr("CartNo", 0, 6, 0), "CartNo");
  sc::AnimationController* walker = SC_GIVEN(Santa);
  if (!cart || !walker) return;
  sc::Transform& santa = walker->object()->transform();
  sc::Vec3 target = cart->transform().position();
  // One second of frame time is one scene unit of walk.
  santa.setPosition(sc::moveTowards(santa.position(), target, sc::time().frameTime()));
  if (glm::length(santa.position() - target) < kBoarding) {
    sc::show(SC_GIVEN(EffectPanel));
    // The repeat has to end here, or each later step within range would schedule both panel calls
    // again.
    cancelScheduled("SantaWalk");
    schedule("PanelOff1", 1.0f);
    schedule("PanelOff", 2.0f);
  }
}

void SantaMove::PanelOff1() {
  if (sc::SceneObject* deja = SC_GIVEN(Deja))
    if (auto* figure = sc::given(deja->find<sc::SkinnedFigure>(), deja->name(), "SkinnedFigure"))
      figure->setEnabled(false);
}

void SantaMove::PanelOff() {
  sc::show(SC_GIVEN(GamePlayPanel));
  if (LevelController* level = levelControllerOf(*this)) level->RecieveCall2();
  object()->hide();
}

SC_REGISTER(SantaMove) {
  SC_FIELD(Santa);
  SC_FIELD(Deja);
  SC_FIELD(GamePlayPanel);
  SC_FIELD(EffectPanel);
  SC_FIELD(Carts);
  SC_METHOD(SantaWalk);
  SC_METHOD(PanelOff1);
  SC_METHOD(PanelOff);
}

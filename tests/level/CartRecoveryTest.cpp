// The way back for a stuck cart: when the button shows, where a recovery
// puts the cart, what it costs, and that it is had once however fast the
// button is pressed; in both campaign modes and the single-scene variant.
#include "level/CartRecovery.hpp"

#include <cmath>

#include "level/GameTime.hpp"
#include "level/LevelManager.hpp"
#include "level/PointCollection.hpp"
#include "level/SantaPosition.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/Vehicle.hpp"
#include "support/GameRig.hpp"
#include "variant/ButtonCode.hpp"
#include "variant/MainMenuCode.hpp"

namespace sc::test {
namespace {

constexpr const char* kButton = "/Canvas/GamePlayPanel/Recover";

class CartRecoveryTest : public GameRigTest {
 protected:
  /// Delivery level `level`, the call answered: the route and the countdown run.
  void startDelivery(int level) {
    startLevel(1, level, 0);
    run(6.2);
    comp<LevelManager>("/LevelManager")->RecieveCall();
    frames(1);
    ASSERT_NE(PointCollection::ArrowRotationTarget.get(), nullptr);
  }
  SceneObject* cart() { return Vehicle::current.get() ? Vehicle::current->object() : nullptr; }
  /// The driver holding the throttle of a cart that does not move (no physics in the rig: it stands).
  void push(float throttle = 1) { Vehicle::current->throttle = throttle; }
  SceneObject* route() { return PointCollection::ArrowRotationTarget->root(); }
  SceneObject* checkpoint(int i) {
    return route()->find<PointCollection>()->Points.at(static_cast<size_t>(i));
  }
  int32_t secondsLeft() { return comp<GameTime>("/Canvas/Timer")->Seconds; }
  float heading(const SceneObject& o) { return o.transform().euler().y; }
  static float headingTo(Vec3 from, Vec3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * 180 / 3.14159265f;
  }
  static float turn(float a, float b) {
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
  }
  /// Presses the button `times` times in one frame, then lets the fade run out.
  void recover(const std::string& button, int times = 1) {
    auto* b = comp<PushButton>(button);
    for (int i = 0; i < times; ++i) b->click();
    run(1);
  }
};

TEST_F(CartRecoveryTest, AStuckCartGoesBackToTheLastCheckpointFacingTheNextForThreeSecondsOnce) {
  startDelivery(6);
  ASSERT_TRUE(enterByCart(checkpoint(0)->path()));
  ASSERT_TRUE(enterByCart(checkpoint(1)->path()));
  const Vec3 passed = checkpoint(1)->transform().position(), next = checkpoint(2)->transform().position();
  cart()->transform().setPosition({-650, -0.273f, 420});  // somewhere else, standing
  run(2);
  EXPECT_FALSE(shown(kButton)) << "shown for a cart merely standing, the driver asking nothing";
  push();
  frames(30);
  EXPECT_FALSE(shown(kButton)) << "shown before the cart has stood still a moment";
  run(1.5);
  ASSERT_TRUE(shown(kButton));
  push(0);
  run(1);
  EXPECT_TRUE(shown(kButton)) << "gone while the cart still stands, the driver letting go";

  const int32_t before = secondsLeft();
  comp<PushButton>(kButton)->click();
  EXPECT_TRUE(shown("/Canvas/Fade"));
  EXPECT_FALSE(shown(kButton));
  for (int i = 0; i < 9; ++i) comp<CartRecovery>("/Recovery")->Recover();  // ten presses, one recovery
  EXPECT_EQ(secondsLeft(), before - 3);
  run(0.2);
  EXPECT_GT(comp<Picture>("/Canvas/Fade")->color.a, 0.3f) << "the screen fades out first";
  EXPECT_NE(cart()->transform().position().x, passed.x) << "the cart moved before the screen was dark";
  run(0.8);
  EXPECT_FALSE(shown("/Canvas/Fade"));
  Vec3 at = cart()->transform().position();
  EXPECT_NEAR(at.x, passed.x, 1e-3);
  EXPECT_NEAR(at.z, passed.z, 1e-3);
  EXPECT_NEAR(at.y, -0.273f, 1e-3) << "not standing where the level's start stood";
  EXPECT_LT(turn(heading(*cart()), headingTo(at, next)), 0.5f) << "not facing the next checkpoint";
  EXPECT_GE(secondsLeft(), before - 4) << "a recovery cost more than its 3 s and the fade";
  EXPECT_FALSE(shown(kButton)) << "the button comes back only once the cart has stood again";
}

TEST_F(CartRecoveryTest, BeforeTheFirstCheckpointTheCartGoesBackToTheStartAndTheCountdownNeverEndsByIt) {
  startDelivery(3);
  const SantaPosition::Placement p = SantaPosition::deliveryPlacement(3);
  const Vec3 start(p.x, SantaPosition::kStartHeight, p.z);
  cart()->transform().setPosition({-600, -0.273f, 500});
  comp<GameTime>("/Canvas/Timer")->Seconds = 2;
  push();
  run(2);
  ASSERT_TRUE(shown(kButton));
  recover(kButton);
  Vec3 at = cart()->transform().position();
  EXPECT_NEAR(at.x, start.x, 1e-3);
  EXPECT_NEAR(at.z, start.z, 1e-3);
  EXPECT_LT(turn(heading(*cart()), headingTo(at, checkpoint(0)->transform().position())), 0.5f);
  EXPECT_GE(secondsLeft(), -1) << "the recovery's cost ended the level";
  EXPECT_FALSE(shown("/Canvas/OverPanel"));
}

// Where no recovery can be had, the button does not show and a press through the scene does nothing.
TEST_F(CartRecoveryTest, NoRecoveryBeforeTheRouteWhilePausedOrAfterTheDelivery) {
  startLevel(1, 4, 0);
  run(3);
  EXPECT_FALSE(shown(kButton)) << "before the call: no route yet";

  startDelivery(4);
  push();
  run(2);
  ASSERT_TRUE(shown(kButton));
  comp<PushButton>("/Canvas/GamePlayPanel/Pause")->click();
  frames(1);
  EXPECT_FALSE(shown(kButton)) << "shown over the pause";
  const Vec3 held = cart()->transform().position();
  comp<CartRecovery>("/Recovery")->Recover();
  run(1);
  EXPECT_EQ(cart()->transform().position(), held);
  comp<PushButton>("/Canvas/PausePanel/Resume")->click();
  push();  // the pause let go of the pedal
  run(2);
  EXPECT_TRUE(shown(kButton)) << "back after the resume";

  // The route run to its end (the delivery point is its last checkpoint).
  auto& points = route()->find<PointCollection>()->Points;
  for (size_t i = 0; i < points.size(); ++i) ASSERT_TRUE(enterByCart(points[i]->path())) << i;
  run(2);
  EXPECT_FALSE(shown(kButton)) << "shown after the route's end";
}

TEST_F(CartRecoveryTest, ParkingModeRecoversOnceSantaHasBoarded) {
  startLevel(2, 2, 4);
  run(2);
  EXPECT_FALSE(shown(kButton)) << "shown while Santa walks to the cart";
  ASSERT_GT(runUntil([] { return PointCollection::ArrowRotationTarget.get() != nullptr; }, 20), 0)
      << "Santa never boarded";
  ASSERT_TRUE(enterByCart(checkpoint(0)->path()));
  const Vec3 passed = checkpoint(0)->transform().position();
  cart()->transform().setPosition({-700, -0.273f, 400});
  push();
  run(2);
  recover(kButton);
  EXPECT_NEAR(cart()->transform().position().x, passed.x, 1e-3);
  EXPECT_NEAR(cart()->transform().position().z, passed.z, 1e-3);
}

TEST_F(CartRecoveryTest, TheVariantRecoversItsCartsToo) {
  loadScene("Variant");
  frames(2);
  // Level index 3 as the level grid starts it, the call answered.
  comp<MainMenuCode>("/MenuCode")->SelectLevel(3);
  comp<MainMenuCode>("/MenuCode")->Play();
  run(6.5);
  auto* bc = comp<ButtonCode>("/GameCanvas");
  ASSERT_NE(bc, nullptr);
  bc->RecieveCall();
  frames(1);
  ASSERT_NE(PointCollection::ArrowRotationTarget.get(), nullptr);
  ASSERT_TRUE(enterByCart(checkpoint(0)->path()));
  const Vec3 passed = checkpoint(0)->transform().position();
  cart()->transform().setPosition({-700, -0.273f, 400});
  push();
  run(2);
  ASSERT_TRUE(shown("/GameCanvas/GamePlayPanel/Recover"));
  recover("/GameCanvas/GamePlayPanel/Recover");
  EXPECT_NEAR(cart()->transform().position().x, passed.x, 1e-3);
  EXPECT_NEAR(cart()->transform().position().z, passed.z, 1e-3);
}

}  // namespace
}  // namespace sc::test

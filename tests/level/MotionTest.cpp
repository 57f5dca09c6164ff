// Santa's walk to the cart, the animals' running flag, the light chaser and
// steering Santa on foot.
#include "level/SantaMove.hpp"

#include "level/DeerAnimONOFF.hpp"
#include "level/LevelManager.hpp"
#include "level/LightPanal.hpp"
#include "level/SantaControl.hpp"
#include "platform/AnimationController.hpp"
#include "platform/SkinnedFigure.hpp"
#include "platform/Vehicle.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

// Runs scenes frame by frame and reads back positions, flags and visibility at chosen moments. The
// walk and animal tests use the level scene, while the light chaser and the on-foot steering get
// small scenes written as text. A frame lasts a sixtieth of a second, and the expected times and
// distances rest on that. WalkAnim, HeliOn and HeliOn1 are static and outlive a scene, so the
// fixtures set them before a test reads them.
class SantaWalkTest : public GameRigTest {};

TEST_F(SantaWalkTest, RouteTimerAndArrowStartTwoSecondsAfterSantaReachesTheCart) {
  startLevel(2, 1, 5);
  LevelManager& lm = *LevelManager::Instance;
  SceneObject* level = lm.Levels2[1];
  auto* walk = level->find<SantaMove>();
  SceneObject* santa = walk->Santa->object();
  SceneObject* cart = at("/Carts/Cart5");
  float startDistance = glm::length(santa->transform().position() - cart->transform().position());
  ASSERT_GT(startDistance, 2.0f);

  // The walk repeats every 0.02 s, 50 times a second, and each step moves Santa by the 1/60 s
  // frame time. He covers 50/60 of a unit a second, which gives the 1.2 s per unit expected below.
  // The last 2 units are not walked, because the walk ends once he is closer than that.
  double arrived = runUntil([&] { return walk->EffectPanel->shown(); }, 30);
  ASSERT_GT(arrived, 0);
  EXPECT_LT(glm::length(santa->transform().position() - cart->transform().position()), 2.0f);
  // One second of frame time walks one unit, in 0.02 s steps.
  EXPECT_NEAR(arrived, (startDistance - 2.0f) * 1.2, 0.1);
  EXPECT_FALSE(walk->isScheduled("SantaWalk"));
  EXPECT_FALSE(lm.ArrowTrigger2[1]->shown());
  EXPECT_FALSE(lm.GamePlayPanel->shown());

  // The four runs end 0.95, 1.05, 1.95 and 2.05 s after arrival, so they bracket the vanishing of
  // the figure at 1 s and the start of the route at 2 s.
  run(0.95);
  EXPECT_TRUE(walk->Deja->find<SkinnedFigure>()->enabled());
  run(0.1);
  EXPECT_FALSE(walk->Deja->find<SkinnedFigure>()->enabled());
  EXPECT_TRUE(walk->Deja->shownSelf());  // the figure vanishes, its object stays
  run(0.9);
  EXPECT_FALSE(lm.ArrowTrigger2[1]->shown());
  run(0.1);
  EXPECT_TRUE(lm.GamePlayPanel->shown());
  EXPECT_TRUE(lm.timerScript->shown());
  EXPECT_TRUE(lm.ArrowTrigger2[1]->shown());
  EXPECT_TRUE(lm.ArrowQuad2[1]->shown());
  EXPECT_TRUE(at("/GuideArrows/Arrow1")->shown());
  EXPECT_TRUE(lm.CameraPannel->shown());
  EXPECT_FALSE(level->shownSelf());
  EXPECT_FALSE(lm.callpanel->shown());
}

class DeerAnimTest : public GameRigTest {
 protected:
  // The flag is static: left true by one test, it would make the animals of the next one run from
  // their first frame.
  void SetUp() override { DeerAnimONOFF::WalkAnim = false; }
  void TearDown() override { DeerAnimONOFF::WalkAnim = false; }
  // The animals of the cart shown for the level.
  std::vector<AnimationController*> animals() {
    std::vector<AnimationController*> out;
    // Animals of the carts that were not chosen are hidden and are left out, as are those without
    // the component that sets the run and idle flags.
    for (auto* a : LevelManager::Instance->CartsAnimal)
      if (a->object()->shown() && a->object()->find<DeerAnimONOFF>()) out.push_back(a);
    return out;
  }
};

TEST_F(DeerAnimTest, AnimalsRunFromTheFirstGearChangeOnAcrossLevelLoads) {
  startLevel(1, 1, 1);
  ASSERT_FALSE(animals().empty());
  frames(1);
  for (auto* a : animals()) {
    EXPECT_FALSE(a->flag("run"));
    EXPECT_TRUE(a->flag("idle"));
  }
  EXPECT_EQ(stored("TYPE"), 1);
  Vehicle::current->changeGear(-1);  // reverse counts too
  EXPECT_TRUE(DeerAnimONOFF::WalkAnim);
  frames(1);
  for (auto* a : animals()) {
    EXPECT_TRUE(a->flag("run"));
    EXPECT_FALSE(a->flag("idle"));
  }

  // 5 is a marker value: if the reloaded scene wrote TYPE again, it would read 1 at the end.
  setStored("TYPE", 5);
  loadScene("Scene_1");
  frames(2);
  EXPECT_TRUE(DeerAnimONOFF::WalkAnim);
  for (auto* a : animals()) EXPECT_TRUE(a->flag("run")) << a->object()->path();
  EXPECT_EQ(stored("TYPE"), 5);  // written once, never changed
}

TEST_F(DeerAnimTest, IdleButtonForcesIdleUntilTheNextFrame) {
  startLevel(1, 1, 2);  // the Vixen deer cart: two reindeer
  // Setting the flag directly stands in for a gear change.
  DeerAnimONOFF::WalkAnim = true;
  frames(1);
  auto* deer = animals().front()->object()->find<DeerAnimONOFF>();
  deer->animationidile();
  EXPECT_FALSE(deer->anim->flag("run"));
  EXPECT_TRUE(deer->anim->flag("idle"));
  EXPECT_FALSE(deer->Dust->shown());
  // WalkAnim is still true, so the next frame puts the run flag back over what the button did.
  frames(1);
  EXPECT_TRUE(deer->anim->flag("run"));
}

class LightPanalTest : public GameRigTest {};

TEST_F(LightPanalTest, ThreeChasesFlipEachLightThreeTimesFourTenthsApart) {
  std::string lights, list;
  for (int i = 0; i < 9; ++i) {
    // Each light begins with a comma because the Chaser object stands before it in the list; the
    // path list has no such lead, so its first entry goes without.
    lights += R"(,{"name": "L)" + std::to_string(i) + R"(", "active": false})";
    list += std::string(i ? ", " : "") + "\"/L" + std::to_string(i) + "\"";
  }
  loadText(R"({"objects": [{"name": "Chaser", "components": [{"type": "LightPanal", "LightsChili": [)" +
           list + "]}]}" + lights + "]}");
  std::vector<double> flips0, flips1;
  bool was0 = false, was1 = false;
  // 64 frames are 1.07 s: long enough for the fourth flip of light 0 at 1.0 s, but too short for
  // the fourth of light 1 at 1.1 s.
  for (int f = 0; f < 64; ++f) {
    frames(1);
    if (shown("/L0") != was0) flips0.push_back(rt.gameTime()), was0 = !was0;
    if (shown("/L1") != was1) flips1.push_back(rt.gameTime()), was1 = !was1;
  }
  // A lap of nine lights takes 0.9 s: light 0 is flipped a fourth time at 1.0 s.
  ASSERT_EQ(flips0.size(), 4u);
  ASSERT_GE(flips1.size(), 3u);
  EXPECT_NEAR(flips0[3], 1.0 + 1.0 / 60, 0.02);
  const double expected0[] = {0.1, 0.5, 0.9};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(flips0[i], expected0[i] + 1.0 / 60, 0.02) << i;
    EXPECT_NEAR(flips1[i], flips0[i] + 0.1, 0.02) << i;
  }
  // Four flips are an even number, so the light is back in its hidden starting state.
  EXPECT_FALSE(shown("/L0"));  // shown, hidden, shown, and hidden again by the next lap
  // The cursors wrap after the last light.
  auto* chaser = comp<LightPanal>("/Chaser");
  run(1);
  EXPECT_GE(chaser->lightIndex, 0);
  EXPECT_LT(chaser->lightIndex, 9);
}

class SantaControlTest : public GameRigTest {
 protected:
  void SetUp() override {
    // Both flags start true so that the first run of the component can be seen to clear them.
    SantaControl::HeliOn = SantaControl::HeliOn1 = true;
    loadText(R"({"objects": [{"name": "Santa", "position": [1, 0, 2], "rotation": [10, 45, 5],
      "components": [{"type": "SantaControl", "SantaSpeed": 0.5, "SantaRot": 3}]}]})");
    frames(1);
    santa = at("/Santa");
  }
  SceneObject* santa = nullptr;
};

TEST_F(SantaControlTest, ZeroAxesKeepPlaceAndYawAndResetPitchAndRoll) {
  EXPECT_FALSE(SantaControl::HeliOn);
  EXPECT_FALSE(SantaControl::HeliOn1);
  EXPECT_EQ(stored("TYPE"), 1);
  frames(5);
  Vec3 p = santa->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.z, 2, 1e-5);
  // Pitch 10 and roll 5 from the scene are gone, while the yaw of 45 is kept.
  Vec3 r = santa->transform().localEuler();
  EXPECT_NEAR(r.y, 45, 1e-3);
  EXPECT_NEAR(r.x, 0, 1e-3);
  EXPECT_NEAR(r.z, 0, 1e-3);
}

TEST_F(SantaControlTest, AxesMoveAndTurnByAFixedAmountPerFrame) {
  frames(1);
  touch.setAxis("Vertical", "HControls", 1);
  touch.setAxis("Horizontal", "HControls", -1);
  frames(1);
  // Moved along the heading of 45 degrees first, then turned.
  Vec3 p = santa->transform().position();
  // The step of 0.5 along 45 degrees adds about 0.354 to both x and z. Turning first would move
  // Santa along 42 degrees and miss the tolerance.
  EXPECT_NEAR(p.x, 1 + 0.5f * std::sin(45 * kDegToRad), 1e-4);
  EXPECT_NEAR(p.z, 2 + 0.5f * std::cos(45 * kDegToRad), 1e-4);
  EXPECT_NEAR(santa->transform().localEuler().y, 42, 1e-3);
  touch.setAxis("Vertical", "HControls", 0);
  frames(10);
  // The horizontal axis is still at -1, so ten more frames take 3 degrees each: 42 - 30 = 12.
  EXPECT_NEAR(santa->transform().localEuler().y, 12, 1e-3);
  EXPECT_NEAR(santa->transform().position().x, p.x, 1e-5);
}

}  // namespace
}  // namespace sc::test

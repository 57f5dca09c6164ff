// The level controller in the level scene: creation in both modes, the route
// reveal, camera, pause and resume, sound, race and brake, promotion links
// and the timed notice.
#include "level/LevelManager.hpp"

#include <algorithm>
#include <set>

#include "level/ArrowDirection.hpp"
#include "level/SantaPosition.hpp"
#include "platform/AnimationController.hpp"
#include "platform/LightSource.hpp"
#include "platform/Services.hpp"
#include "platform/Vehicle.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

// Starts the level scene with a mode, a level and a cart number, calls the controller's button
// handlers directly, and reads the outcome from the objects shown, the current vehicle, the log
// and what the rig recorded of analytics, sound and opened addresses. Mode 1 takes its level from
// Levels and mode 2 from Levels2, while mode 0 shows neither. Some tests load the scene again
// midway, so lm() looks the controller up at each use instead of keeping a reference.
class LevelManagerTest : public GameRigTest {
 protected:
  LevelManager& lm() { return *LevelManager::Instance; }
  std::vector<std::string> shownOf(const std::vector<SceneObject*>& list) {
    std::vector<std::string> out;
    for (auto* o : list)
      if (o && o->shown()) out.push_back(o->path());
    return out;
  }
};

TEST_F(LevelManagerTest, DeliveryCreationShowsControlsCartLevelAndCallerAndSendsTheStartEvent) {
  startLevel(1, 3, 4);
  ASSERT_TRUE(LevelManager::Instance);
  EXPECT_TRUE(lm().GamePlayPanel->shown());
  EXPECT_EQ(shownOf(lm().Carts), std::vector<std::string>{"/Carts/Cart4"});
  EXPECT_EQ(shownOf(lm().Levels), std::vector<std::string>{"/DeliveryLevels/Level3"});
  EXPECT_TRUE(shownOf(lm().Levels2).empty());
  EXPECT_EQ(lm().getLevel, 3);
  EXPECT_TRUE(lm().OnlyOnce);
  EXPECT_EQ(analytics.names(), std::vector<std::string>{"DeliveryLevelStart 3"});

  const std::string& caption = lm().CallingKid->text;
  const std::string suffix = " IS CALLING YOU";
  // Guards the subtraction below: sizes are unsigned, so a caption shorter than the suffix would
  // wrap to a huge position and substr would throw.
  ASSERT_GT(caption.size(), suffix.size());
  EXPECT_EQ(caption.substr(caption.size() - suffix.size()), suffix);
  EXPECT_EQ(caption.substr(0, caption.size() - suffix.size()),
            lm().KidNames[static_cast<size_t>(lm().NamesNum)]);
  // Every caller has a picture of their own: one per name, none shared.
  Texture* picture = lm().kidMaterial->texture();
  // NamesNum picks both the name and the picture, so the two lists must have equal length before
  // the same index is used on the second.
  ASSERT_EQ(lm().kidsTexture.size(), lm().KidNames.size());
  EXPECT_EQ(picture, lm().kidsTexture[static_cast<size_t>(lm().NamesNum)]);
  // A set drops repeats, so its size reaches the number of names only when no two pictures share a
  // generator.
  std::set<std::string> generators;
  for (Texture* t : lm().kidsTexture) generators.insert(t ? t->generator : "");
  EXPECT_EQ(generators.size(), lm().KidNames.size());
  // The cart placed at the level's start is the current vehicle.
  EXPECT_EQ(Vehicle::current.get(), lm().Carts[4]->find<Vehicle>());
}

TEST_F(LevelManagerTest, ParkingCreationLeavesTheControlsToTheWalkAndShowsTheParkingLevel) {
  startLevel(2, 5, 2);
  EXPECT_FALSE(lm().GamePlayPanel->shown());
  EXPECT_EQ(shownOf(lm().Carts), std::vector<std::string>{"/Carts/Cart2"});
  EXPECT_EQ(shownOf(lm().Levels2), std::vector<std::string>{"/ParkingLevels/Level5"});
  EXPECT_TRUE(shownOf(lm().Levels).empty());
  // The level is shown but its route is not: nothing has revealed it yet.
  EXPECT_TRUE(shownOf(lm().ArrowTrigger2).empty());
  EXPECT_EQ(analytics.names(), std::vector<std::string>{"ParkingLevelStart 5"});
}

TEST_F(LevelManagerTest, ModeZeroShowsNoLevelAndSendsNothingButStillShowsTheCart) {
  startLevel(0, 0, 6);
  EXPECT_FALSE(lm().GamePlayPanel->shown());
  EXPECT_TRUE(shownOf(lm().Levels).empty());
  EXPECT_TRUE(shownOf(lm().Levels2).empty());
  EXPECT_EQ(shownOf(lm().Carts), std::vector<std::string>{"/Carts/Cart6"});
  EXPECT_TRUE(analytics.events.empty());
  // Longer than the 6 s after which a Delivery level's call rings, so a call wrongly started would
  // show by now.
  run(8);
  EXPECT_FALSE(lm().callpanel->shown());
}

TEST_F(LevelManagerTest, LevelNumbersOutsideTheArraysShowNoLevelAndLeaveTheCartWhereTheSceneHasIt) {
  // Mode 0 places no cart, which makes this the way to read the position the scene itself gives
  // Cart2.
  startLevel(0, 0, 2);
  const Vec3 scenePlace = at("/Carts/Cart2")->transform().position();
  // The lists have 21 entries, 0 to 20. Number 0 exists but is empty and 21 is the first past the
  // end, so the two get different messages; -1 and INT32_MAX cover a negative and a very large
  // index.
  for (int mode : {1, 2})
    for (int32_t level : {0, 21, -1, INT32_MAX}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
      // Cleared so that a message from an earlier round cannot satisfy the check below.
      log.lines.clear();
      startLevel(mode, level, 2);
      EXPECT_EQ(at("/Carts/Cart2")->transform().position(), scenePlace);
      EXPECT_TRUE(shownOf(lm().Levels).empty());
      EXPECT_TRUE(shownOf(lm().Levels2).empty());
      EXPECT_TRUE(log.contains(std::string(mode == 1 ? "LevelIndex" : "LevelIndex2") + " = " +
                               std::to_string(level) +
                               (level == 0 ? " names an empty entry" : " is not an entry of 21")));
      // The call, route and pause buttons have no level to act on and skip it.
      lm().RecieveCall();
      lm().BusyCall();
      lm().RecieveCall2();
      lm().Pause();
      lm().Resume();
      EXPECT_TRUE(shownOf(lm().ArrowTrigger).empty());
      EXPECT_TRUE(shownOf(lm().ArrowTrigger2).empty());
      run(8);
      EXPECT_FALSE(lm().callpanel->shown());
    }
}

TEST_F(LevelManagerTest, CartNumbersOutsideTheSevenCartsPickCartZero) {
  // Valid numbers are 0 to 6, so -1 and 7 are the nearest wrong ones on either side.
  for (int32_t cart : {-1, 7, 100, INT32_MIN}) {
    log.lines.clear();
    startLevel(1, 4, cart);
    EXPECT_EQ(shownOf(lm().Carts), std::vector<std::string>{"/Carts/Cart0"}) << "CartNo " << cart;
    ASSERT_TRUE(Vehicle::current);
    // The replacement number must reach the placement too: the transform SantaPosition holds has
    // to belong to the same cart that is now the current vehicle.
    EXPECT_EQ(&Vehicle::current->object()->transform(), SantaPosition::Instance->Santa);
    EXPECT_TRUE(log.contains("CartNo = " + std::to_string(cart) + " is outside 0...6, read as 0"));
  }
}

TEST_F(LevelManagerTest, RestartingSendsTheStartEventAgain) {
  startLevel(1, 2);
  // Loads the scene without choosing a level again, so the second event comes from the choice that
  // startLevel made.
  loadScene("Scene_1");
  frames(1);
  EXPECT_EQ(analytics.count("DeliveryLevelStart 2"), 2);
}

TEST_F(LevelManagerTest, AnsweringRevealsOnlyTheCurrentRouteAndTheCameraButtonToggles) {
  startLevel(1, 7);
  run(6.2);
  ASSERT_TRUE(lm().callpanel->shown());
  lm().RecieveCall();
  EXPECT_FALSE(lm().callpanel->shown());
  EXPECT_TRUE(lm().timeObj->shown());
  EXPECT_TRUE(lm().timerScript->shown());
  // The level number selects the entry in all three lists, so route, ground arrows and guide arrow
  // must all be number 7.
  EXPECT_EQ(shownOf(lm().ArrowTrigger), std::vector<std::string>{"/DeliveryRoute7"});
  EXPECT_EQ(shownOf(lm().ArrowQuad), std::vector<std::string>{"/GroundArrows/Delivery7"});
  EXPECT_EQ(shownOf(ArrowDirection::Instance->Arrows), std::vector<std::string>{"/GuideArrows/Arrow7"});
  EXPECT_TRUE(Vehicle::current->engineOn());

  auto cameraShown = [&] {
    bool all = lm().CameraPannel->shown();
    for (auto* b : lm().CameraButton) all = all && b->shown();
    return all;
  };
  // Not simply the opposite of cameraShown: if only some of the buttons were shown, both would be
  // false and the test would fail either way.
  auto cameraHidden = [&] {
    bool none = !lm().CameraPannel->shown();
    for (auto* b : lm().CameraButton) none = none && !b->shown();
    return none;
  };
  EXPECT_TRUE(cameraShown());
  // A count of 1 goes with the camera being shown, so the first press below hides it and the
  // second brings it back.
  EXPECT_EQ(lm().count, 1);
  // A speed other than 1 is set first, as otherwise the reset by Camera could not be seen.
  rt.setTimeScale(0.5f);
  lm().Camera();
  EXPECT_TRUE(cameraHidden());
  EXPECT_FLOAT_EQ(rt.timeScale(), 1.0f);
  lm().Camera();
  EXPECT_TRUE(cameraShown());
  // Any other value of the toggle only resets the time scale.
  lm().count = 5;
  lm().Camera();
  EXPECT_TRUE(cameraShown());
  EXPECT_EQ(lm().count, 5);
}

TEST_F(LevelManagerTest, PauseStopsACartOfARunningLevelOnlyAndResumeReleasesIt) {
  startLevel(2, 1);
  Vehicle* cart = Vehicle::current.get();
  lm().Pause();
  EXPECT_TRUE(lm().PausePannel->shown());
  // OnlyOnce is true while the level runs. Pausing clears it and resuming sets it again.
  EXPECT_FALSE(lm().OnlyOnce);
  EXPECT_FALSE(cart->engineOn());
  lm().Resume();
  EXPECT_FALSE(lm().PausePannel->shown());
  EXPECT_TRUE(lm().OnlyOnce);
  EXPECT_TRUE(cart->engineOn());
  EXPECT_FALSE(log.contains("call panal open"));  // Parking mode never touches the call

  // Once the level is completed, Pause must do nothing: no panel appears and the cart's engine
  // stays on.
  lm().ShowLevelCompleted();
  lm().Pause();
  EXPECT_FALSE(lm().PausePannel->shown());
  EXPECT_TRUE(cart->engineOn());
}

TEST_F(LevelManagerTest, SoundButtonsSetTheGlobalVolumeWithoutStoringIt) {
  startLevel(1, 1);
  // Named after the state it is shown in, not after its effect: pressing SoundOn mutes the game
  // and puts SoundOff in its place.
  lm().SoundOnButton();
  EXPECT_FLOAT_EQ(audio.volume(), 0.0f);
  EXPECT_FALSE(lm().SoundOn->shown());
  EXPECT_TRUE(lm().SoundOff->shown());
  loadScene("Scene_1");
  frames(1);
  EXPECT_FLOAT_EQ(audio.volume(), 0.0f);  // lasts across loads
  EXPECT_TRUE(lm().SoundOn->shown());     // the buttons start as the scene has them
  lm().SoundOffButton();
  EXPECT_FLOAT_EQ(audio.volume(), 1.0f);
  EXPECT_TRUE(lm().SoundOn->shown());
  EXPECT_FALSE(lm().SoundOff->shown());
  EXPECT_FALSE(store->hasKey("Music"));
}

TEST_F(LevelManagerTest, RaceSetsRunOnEveryAnimalAndBrakeLightsFollowTheButton) {
  startLevel(1, 1);
  // An empty list would let the loop below pass without checking anything; the same goes for the
  // brake lights.
  ASSERT_FALSE(lm().CartsAnimal.empty());
  lm().RaceDown();
  lm().RaceUp();
  // Exactly one trigger after both press and release, so only one of the two may set Run.
  for (auto* a : lm().CartsAnimal) EXPECT_EQ(a->triggerCount("Run"), 1) << a->object()->path();
  ASSERT_FALSE(lm().BrakeLights.empty());
  lm().BrakeDown();
  for (auto* l : lm().BrakeLights) EXPECT_TRUE(l->find<LightSource>()->enabled());
  lm().BrakeUp();
  for (auto* l : lm().BrakeLights) EXPECT_FALSE(l->find<LightSource>()->enabled());
}

TEST_F(LevelManagerTest, PromotionButtonOpensItsAddress) {
  startLevel(1, 1);
  lm().InHouseAd("market://details?id=com.example.other");
  EXPECT_EQ(app.opened, std::vector<std::string>{"market://details?id=com.example.other"});
}

TEST_F(LevelManagerTest, NoticeShowsForFiveSecondsAndTheFirstRoutineToEndHidesIt) {
  startLevel(1, 1);
  // The first notice would end at 5 s and the second, started at 3 s, at 8 s. The panel is still
  // shown at 4.9 s and gone at 5.1 s, so the later notice does not extend the earlier one.
  lm().startRoutine(lm().ShowNotice(lm().EnoughCoin));
  run(3);
  lm().startRoutine(lm().ShowNotice(lm().EnoughCoin));
  run(1.9);
  EXPECT_TRUE(lm().EnoughCoin->shown());
  run(0.2);
  EXPECT_FALSE(lm().EnoughCoin->shown());
}

}  // namespace
}  // namespace sc::test

// The child's call: when it rings, declining, answering, pausing with the
// call open, the first level's own call, the decline chain and the phone pictures.
#include "level/LevelPlayScript.hpp"

#include "level/BusyCode.hpp"
#include "level/Level1Script.hpp"
#include "level/LevelManager.hpp"
#include "platform/Vehicle.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

// Steps the rig frame by frame and watches scene objects appear and vanish, so that each delay of
// the call is measured to about a frame. In the level tests LevelManager receives the answer,
// decline, pause and resume, while the LevelPlayScript of the current level brings the call panel
// up and keeps its state in isCalPanel. The later fixtures need no level: they load small scenes
// holding little more than one script and the objects it switches, then compare which of these are
// shown.
class IncomingCallTest : public GameRigTest {
 protected:
  LevelManager& lm() { return *LevelManager::Instance; }
  LevelPlayScript& call() {
    // The level number indexes Levels directly and entry 0 is empty, so a Delivery level from 1 to
    // 20 must have been started before this is used.
    return *lm().Levels[static_cast<size_t>(lm().getLevel)]->find<LevelPlayScript>();
  }
  bool ringing() { return lm().callpanel->shown(); }
  bool cartHeld() { return !Vehicle::current->engineOn(); }
};

TEST_F(IncomingCallTest, CallRingsSixSecondsAfterTheLevelStartsAndHoldsTheCart) {
  startLevel(1, 2);
  EXPECT_EQ(LevelPlayScript::instance.get(), &call());
  double rang = runUntil([&] { return ringing(); }, 10);
  // About 5.983 s and not 6, because one frame of 1/60 s has already passed when the measuring
  // begins. The tolerance of 0.02 s is slightly more than one frame.
  EXPECT_NEAR(rang, 6.0 - 1.0 / 60, 0.02);
  EXPECT_TRUE(cartHeld());
  EXPECT_TRUE(call().isCalPanel);
  EXPECT_TRUE(call().LevelComplete->shown());
}

TEST_F(IncomingCallTest, EachDeclineBringsTheCallBackSixSecondsLater) {
  startLevel(1, 3);
  run(6.1);
  // Two rounds show that a decline arms the wait anew each time, not just after the first call.
  for (int decline = 0; decline < 2; ++decline) {
    SCOPED_TRACE(decline);
    ASSERT_TRUE(ringing());
    lm().BusyCall();
    EXPECT_FALSE(ringing());
    EXPECT_FALSE(cartHeld());
    EXPECT_FALSE(call().isCalPanel);
    EXPECT_FALSE(call().MapCamera->shown());
    EXPECT_FALSE(call().LevelComplete->shown());
    // The wait says what it is until the call rings again.
    EXPECT_TRUE(lm().CallBack->shown());
    double back = runUntil([&] { return ringing(); }, 10);
    // The full 6 s this time: no frame runs between the decline and the start of the measuring.
    EXPECT_NEAR(back, 6.0, 0.02);
    EXPECT_TRUE(cartHeld());
    EXPECT_FALSE(lm().CallBack->shown());
  }
  EXPECT_TRUE(lm().OnlyOnce);  // declining never ends the level
}

TEST_F(IncomingCallTest, AnsweredCallNeverComesBack) {
  startLevel(1, 4);
  run(6.1);
  lm().BusyCall();
  run(3);  // a call is still pending from the decline
  // Brings the panel up by hand 3 s into the 6 s wait, so that the answer is given while the
  // declined call is still due.
  call().SetCallPanelActive();
  lm().RecieveCall();
  EXPECT_FALSE(ringing());
  EXPECT_TRUE(call().isCalPanel);
  EXPECT_TRUE(call().LevelComplete->shown());
  // The pending call would fall due after 3 more seconds, so 8 s run well past it. Then a direct
  // request is tried as well, and neither may ring after an answer.
  run(8);
  call().SetCallPanelActive();
  EXPECT_FALSE(ringing());
  EXPECT_FALSE(cartHeld());
}

TEST_F(IncomingCallTest, PausingWithTheCallOpenPutsItAwayUntilFourSecondsAfterResume) {
  startLevel(1, 5);
  run(6.1);
  lm().Pause();
  EXPECT_TRUE(lm().PausePannel->shown());
  // Time spent paused does not shorten the wait: the 4 s below are counted from the resume.
  run(2);
  EXPECT_FALSE(lm().CallBack->shown());
  lm().Resume();
  // The log is searched for this exact text, so its spelling has to stay the same as in the code
  // that writes it.
  EXPECT_TRUE(log.contains("call panal open"));
  EXPECT_FALSE(ringing());
  EXPECT_TRUE(lm().CallBack->shown()) << "the call put away comes back too";
  EXPECT_FALSE(call().MapCamera->shown());
  EXPECT_FALSE(call().LevelComplete->shown());
  // The level's own object is hidden during the wait, yet the call still rings on time, so the
  // wait must not depend on that object being shown.
  EXPECT_FALSE(call().object()->shown());
  EXPECT_FALSE(cartHeld());
  double back = runUntil([&] { return ringing(); }, 10);
  EXPECT_NEAR(back, 4.0, 0.02);
  EXPECT_TRUE(cartHeld());
  EXPECT_TRUE(call().LevelComplete->shown());
}

TEST_F(IncomingCallTest, HidingTheLoadingPanelOnRequest) {
  startLevel(1, 1);
  lm().LoadingPanel->show();
  // Despite its name, what is checked of this call is that it puts the loading panel away.
  call().SetActiveNextLevel();
  EXPECT_FALSE(lm().LoadingPanel->shown());
}

// Objects start in the state opposite to the one a test expects later, so that a change can be
// seen: MapCamera starts shown because both answers hide it, and Arrow starts hidden because
// answering shows it.
const char* kLevel1Scene = R"({"objects": [
  {"name": "Script", "components": [{"type": "Level1Script", "TimePannel": "/TimePannel", "OpenClosePannel": "/OpenClose",
    "Time": "/Time", "MapCamera": "/MapCamera", "CallPanel": "/CallPanel", "LevelComplete": "/LevelComplete",
    "Level1": "/Level1", "Level2": "/Level2", "Arrow": "/Arrow", "PointCollision": "/Point"}]},
  {"name": "TimePannel", "active": false}, {"name": "OpenClose", "active": false}, {"name": "Time", "active": false},
  {"name": "MapCamera"}, {"name": "CallPanel", "active": false}, {"name": "LevelComplete", "active": false},
  {"name": "Level1"}, {"name": "Level2", "active": false}, {"name": "Arrow", "active": false},
  {"name": "Point", "active": false}
]})";

class Level1ScriptTest : public GameRigTest {};

TEST_F(Level1ScriptTest, CallComesAfterSevenSecondsAndAnsweringShowsTheRoute) {
  loadText(kLevel1Scene);
  frames(1);
  double rang = runUntil([&] { return shown("/CallPanel"); }, 10);
  // The frame run above has used up 1/60 s of the seven seconds, which leaves about 6.983 s to
  // measure.
  EXPECT_NEAR(rang, 7.0 - 1.0 / 60, 0.02);
  EXPECT_TRUE(shown("/LevelComplete"));
  comp<Level1Script>("/Script")->Receive();
  for (auto* p : {"/TimePannel", "/Arrow", "/Point", "/Time", "/LevelComplete"}) EXPECT_TRUE(shown(p)) << p;
  for (auto* p : {"/MapCamera", "/CallPanel"}) EXPECT_FALSE(shown(p)) << p;
}

TEST_F(Level1ScriptTest, DecliningPassesPlayToTheSecondLevelObjectAfterTwoSeconds) {
  loadText(kLevel1Scene);
  frames(1);
  run(7.1);
  comp<Level1Script>("/Script")->Busy();
  for (auto* p : {"/MapCamera", "/CallPanel", "/LevelComplete"}) EXPECT_FALSE(shown(p)) << p;
  EXPECT_TRUE(shown("/OpenClose"));
  // The checks at 1.9 s and 2.1 s enclose the two-second change from one level object to the
  // other.
  run(1.9);
  EXPECT_TRUE(shown("/Level1"));
  run(0.2);
  EXPECT_FALSE(shown("/Level1"));
  EXPECT_TRUE(shown("/Level2"));
  EXPECT_FALSE(shown("/OpenClose"));
  // More than twice the seven seconds after which the first call came.
  run(15);
  EXPECT_FALSE(shown("/CallPanel"));  // no further call
}

class BusyCodeTest : public GameRigTest {};

TEST_F(BusyCodeTest, EachHandlerPassesPlayToTheNextLevelObjectAndTheLastWrapsToTheFirst) {
  std::string objects, fields;
  // Every piece begins with a comma because it is appended to something already there: `objects`
  // after the Chain object, `fields` after the component's type. For i = 3 the fields point Level3
  // at /L3 and BPLevel3 at /B3.
  for (int i = 1; i <= 10; ++i) {
    objects += R"(,{"name": "L)" + std::to_string(i) + R"("},{"name": "B)" + std::to_string(i) + R"("})";
    fields += R"(,"Level)" + std::to_string(i) + R"(": "/L)" + std::to_string(i) + R"(", "BPLevel)" +
              std::to_string(i) + R"(": "/B)" + std::to_string(i) + R"(")";
  }
  void (BusyCode::*handlers[])() = {&BusyCode::Busy1, &BusyCode::Busy2, &BusyCode::Busy3, &BusyCode::Busy4,
                                    &BusyCode::Busy5, &BusyCode::Busy6, &BusyCode::Busy7, &BusyCode::Busy8,
                                    &BusyCode::Busy9, &BusyCode::Busy10};
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("Busy" + std::to_string(n));
    // The scene is loaded afresh for each handler, so objects hidden by the one before do not
    // count.
    loadText(R"({"objects": [{"name": "Chain", "components": [{"type": "BusyCode")" + fields + "}]}" +
             objects + "]}");
    // Handler 1 leads to 2, and handler 10 gives 10 % 10 + 1 = 1, the wrap to the first.
    int next = n % 10 + 1;
    // Hidden beforehand, since otherwise finding it shown would not prove that the handler showed
    // it.
    at("/L" + std::to_string(next))->hide();
    (comp<BusyCode>("/Chain")->*handlers[n - 1])();
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(shown("/L" + std::to_string(i)), i != n) << i;
      EXPECT_EQ(shown("/B" + std::to_string(i)), i != n) << i;
    }
  }
}

const char* kPhoneScene = R"({"objects": [
  {"name": "Phone", "components": [{"type": "PhoneRing", "Call1": "/A", "Call2": "/B"}]},
  {"name": "Phone2", "components": [{"type": "PhoneRing2", "Call1": "/C1", "Call3": "/C3", "Call2": "/C2"}]},
  {"name": "A", "active": false}, {"name": "B", "active": false},
  {"name": "C1", "active": false}, {"name": "C2"}, {"name": "C3"}
]})";

class PhoneRingTest : public GameRigTest {};

TEST_F(PhoneRingTest, FirstPictureThenTheSecondFromAFifthOfASecondOn) {
  loadText(kPhoneScene);
  frames(1);
  EXPECT_TRUE(shown("/A"));
  EXPECT_FALSE(shown("/B"));
  double swapped = runUntil([&] { return shown("/B"); }, 2);
  // The frame already run is 0.0167 s, which the tolerance of 0.02 s takes in.
  EXPECT_NEAR(swapped, 0.2, 0.02);
  EXPECT_FALSE(shown("/A"));
  // Showing the first picture by hand tests that the swap is repeated: a single swap at 0.2 s
  // would leave it visible.
  at("/A")->show();  // the pending calls keep the second picture
  frames(1);
  EXPECT_FALSE(shown("/A"));
  EXPECT_TRUE(shown("/B"));
}

TEST_F(PhoneRingTest, ThreePicturePhoneKeepsTheFirstAndHoldsTheOthersHiddenFromHalfASecond) {
  loadText(kPhoneScene);
  frames(1);
  EXPECT_TRUE(shown("/C1"));
  double hidden = runUntil([&] { return !shown("/C2"); }, 2);
  EXPECT_NEAR(hidden, 0.5, 0.02);
  EXPECT_FALSE(shown("/C3"));
  EXPECT_TRUE(shown("/C1"));
  // The same check for this phone: both pictures must be hidden again within one frame, so the
  // hiding goes on after half a second.
  at("/C2")->show();
  at("/C3")->show();
  frames(1);
  EXPECT_FALSE(shown("/C2"));
  EXPECT_FALSE(shown("/C3"));
  EXPECT_TRUE(shown("/C1"));
}

}  // namespace
}  // namespace sc::test

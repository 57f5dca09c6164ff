// The driving input merger, the touch axes, the on-screen pedals and the
// driver's `drive` and `vehicle` commands.
#include <string>
#include <vector>

#include "engine/driver/Driver.hpp"
#include "engine/physics/DrivingInput.hpp"
#include "engine/physics/PhysicsCommands.hpp"
#include "engine/physics/PhysicsFixture.hpp"
#include "engine/physics/TouchAxes.hpp"
#include "platform/PushButton.hpp"

namespace sc::testing {
namespace {

// Values are keyed by axis and control together, so the same axis on two controls stays separate.
// A pair never set reads 0, a new value replaces the old one, and values are held to -1..1: -3
// reads back as -1, and 2 written over 0.5 reads back as 1.
TEST(TouchAxes, KeepsOneClampedValuePerAxisAndControl) {
  TouchAxes t;
  EXPECT_EQ(t.axis("Vertical", "HControls"), 0);
  t.setAxis("Vertical", "HControls", 0.5f);
  t.setAxis("Horizontal", "HControls", -3);
  // NaN has no place in the range and must read as 0, or it would spread into the merged input.
  t.setAxis("Vertical", "Other", std::nanf(""));
  EXPECT_EQ(t.axis("Vertical", "HControls"), 0.5f);
  EXPECT_EQ(t.axis("Horizontal", "HControls"), -1);
  EXPECT_EQ(t.axis("Vertical", "Other"), 0);
  EXPECT_EQ(t.axis("Horizontal", "Other"), 0);
  t.setAxis("Vertical", "HControls", 2);
  EXPECT_EQ(t.axis("Vertical", "HControls"), 1);
  t.clear();
  EXPECT_EQ(t.axis("Horizontal", "HControls"), 0);
}

// Each axis is merged on its own, and the value of greatest magnitude wins with its sign kept.
// Sources are not added up, so a weak one can neither dilute nor cancel a strong one.
TEST(DrivingInput, MergesSourcesByStrongestValueWithoutCancelling) {
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so a case can act only on the
    // two objects handed to it.
    void (*set)(DrivingInput&, TouchAxes&);
    float throttle, steer, brake;
  };
  // Opposite keys do cancel, since up and down belong to one source. In the pad rows the arguments
  // act as stick, forward trigger, reverse trigger and brake; a stick at 0.1 and a trigger at 0.02
  // both count as 0.
  const Case cases[] = {
      {"nothing", [](DrivingInput&, TouchAxes&) {}, 0, 0, 0},
      {"keyboard up and right",
       [](DrivingInput& in, TouchAxes&) { in.setKeyboard(true, false, false, true, false); }, 1, 1, 0},
      {"keyboard down, left and space",
       [](DrivingInput& in, TouchAxes&) { in.setKeyboard(false, true, true, false, true); }, -1, -1, 1},
      {"keyboard up and down together",
       [](DrivingInput& in, TouchAxes&) { in.setKeyboard(true, true, false, false, false); }, 0, 0, 0},
      {"controller", [](DrivingInput& in, TouchAxes&) { in.setController(0.4f, -0.25f, 0.5f); }, 0.4f, -0.25f,
       0.5f},
      {"controller values are clamped", [](DrivingInput& in, TouchAxes&) { in.setController(3, -2, 7); }, 1,
       -1, 1},
      {"pad: triggers and stick", [](DrivingInput& in, TouchAxes&) { in.setPad(1, 1, 0, false); }, 1, 1, 0},
      {"pad: stick noise is dead", [](DrivingInput& in, TouchAxes&) { in.setPad(0.1f, 0.02f, 0, true); }, 0,
       0, 1},
      {"pad: left trigger reverses", [](DrivingInput& in, TouchAxes&) { in.setPad(-1, 0, 1, false); }, -1, -1,
       0},
      {"race button", [](DrivingInput& in, TouchAxes&) { in.setRaceButton(true); }, 1, 0, 0},
      {"brake button brakes, then reverses", [](DrivingInput& in, TouchAxes&) { in.setBrakeButton(true); },
       -1, 0, 0},
      {"steer buttons", [](DrivingInput& in, TouchAxes&) { in.setSteerLeftButton(true); }, 0, -1, 0},
      {"touch axes of HControls",
       [](DrivingInput&, TouchAxes& t) {
         t.setAxis("Vertical", "HControls", 0.6f);
         t.setAxis("Horizontal", "HControls", -0.3f);
       },
       0.6f, -0.3f, 0},
      {"touch axes of another control are not driving",
       [](DrivingInput&, TouchAxes& t) { t.setAxis("Vertical", "Joystick", 1); }, 0, 0, 0},
      {"a weak controller does not hold back the race button",
       [](DrivingInput& in, TouchAxes&) {
         // The throttle comes from the button (1 against 0.2), while the steering still comes from
         // the controller because no other source steers.
         in.setController(0.2f, 0.1f, 0);
         in.setRaceButton(true);
       },
       1, 0.1f, 0},
      {"opposite sources: the stronger wins",
       [](DrivingInput& in, TouchAxes& t) {
         // 0.7 beats -0.5 by magnitude; a sum would have given 0.2.
         in.setController(-0.5f, 0, 0);
         t.setAxis("Vertical", "HControls", 0.7f);
       },
       0.7f, 0, 0},
      {"released buttons",
       [](DrivingInput& in, TouchAxes&) {
         in.setRaceButton(true);
         in.setSteerRightButton(true);
         in.releaseButtons();
       },
       0, 0, 0},
      {"unplugged pad",
       [](DrivingInput& in, TouchAxes&) {
         // All of the pad's values must go, the held brake included, or the cart would stay braked
         // with no pad left to release it.
         in.setPad(1, 1, 0, true);
         in.clearPad();
       },
       0, 0, 0},
  };
  for (const Case& c : cases) {
    // Fresh objects for each case keep one row's held input out of the next. The touch axes are
    // set after the merger is built on them and still count, so they must outlive it.
    TouchAxes touch;
    DrivingInput in(touch);
    c.set(in, touch);
    DrivingInput::Merged m = in.merged();
    EXPECT_FLOAT_EQ(m.throttle, c.throttle) << c.what;
    EXPECT_FLOAT_EQ(m.steer, c.steer) << c.what;
    EXPECT_FLOAT_EQ(m.brake, c.brake) << c.what;
  }
}

class DrivingCommands : public PhysicsFixture {
 protected:
  /// One frame as the host runs it: input first.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Applied before the step, so that the frame drives with this frame's input and not the last
      // one's.
      input.apply();
      runtime.frame(kFrame);
    }
  }
  TouchAxes touch;
  // Members are built in declaration order, so the axes must stay declared above the merger that
  // takes them.
  DrivingInput input{touch};
};

TEST_F(DrivingCommands, OnScreenPedalsReachTheCurrentCartAndLetGoWhenThePanelGoes) {
  auto binding = [](const char* method) { return json{{"target", "/Panel"}, {"call", method}}; };
  json race = {{"name", "Race"},
               {"components",
                {{{"type", "PushButton"},
                  {"onPress", {binding("pressRace")}},
                  {"onRelease", {binding("releaseRace")}}}}}};
  json right = {{"name", "Right"},
                {"components",
                 {{{"type", "PushButton"},
                   {"onPress", {binding("pressRight")}},
                   {"onRelease", {binding("releaseRight")}}}}}};
  json panel = {{"name", "Panel"}, {"components", {{{"type", "CartPedals"}}}}, {"children", {race, right}}};
  load(json::array({ground(), cart("Cart", 3, vec(0, 0, 0)), panel}));
  Vehicle& v = vehicle("/Cart");
  auto* raceButton = object("/Panel/Race")->find<PushButton>();
  auto* rightButton = object("/Panel/Right")->find<PushButton>();
  frames(1);

  ASSERT_TRUE(raceButton->press());
  ASSERT_TRUE(rightButton->press());
  // Sixty frames are one second, enough for the cart to gather speed and for its yaw to grow; a
  // right turn is positive yaw.
  frames(60);
  EXPECT_EQ(v.throttle, 1);
  EXPECT_EQ(v.steer, 1);
  EXPECT_GT(v.speed(), 2);
  EXPECT_GT(object("/Cart")->transform().euler().y, 5);  // turned right

  rightButton->release(true);
  frames(1);
  EXPECT_EQ(v.steer, 0);
  EXPECT_EQ(v.throttle, 1);
  // No release is sent for the race button here, so hiding the panel must itself let go of the
  // throttle.
  object("/Panel")->hide();  // the panel goes while race is held
  frames(1);
  EXPECT_EQ(v.throttle, 0);
}

TEST_F(DrivingCommands, DriveSetsTheInputUntilChangedAndVehicleReportsTheCart) {
  json carts = {{"name", "Carts"},
                {"children", {cart("Sleigh", -1, vec(-20, 0, 0)), cart("Jeep", 5, vec(0, 0, 0))}}};
  // With the sleigh inactive at load, the jeep is the current cart that the reports below
  // describe.
  carts["children"][0]["active"] = false;
  load(json::array({ground(), carts}));
  EXPECT_EQ(vehicleReport(Vehicle::current.get())["vehicle"]["engine"], "on");

  EXPECT_TRUE(driveCommand(input, {"1", "0", "0"}).is_null());
  // The command is given once and holds for all 120 frames (two seconds), although the input is
  // applied anew in each.
  frames(120);
  json r = vehicleReport(Vehicle::current.get())["vehicle"];
  EXPECT_EQ(r["cart"], 5);
  EXPECT_GT(r["speed"].get<double>(), 5);
  EXPECT_GT(r["position"][2].get<double>(), 5);
  EXPECT_NEAR(r["position"][0].get<double>(), 0, 0.1);
  // The remainder folds the heading around 0, so 359.5 counts as -0.5 and passes.
  EXPECT_LT(std::fabs(std::remainder(r["heading"].get<double>(), 360.0)), 1);
  EXPECT_GE(r["gear"].get<int>(), 2);
  EXPECT_EQ(r["engine"], "on");
  // Pins the exact set of fields: cart, speed, position, heading, gear and engine. A field added
  // to the report must be counted here too.
  EXPECT_EQ(r.size(), 6u);

  driveCommand(input, {"0", "0", "1"});
  frames(120);
  r = vehicleReport(Vehicle::current.get())["vehicle"];
  EXPECT_LT(std::fabs(r["speed"].get<double>()), 0.05);

  vehicle("/Carts/Jeep").killEngine();
  EXPECT_EQ(vehicleReport(Vehicle::current.get())["vehicle"]["engine"], "off");

  // Without its own cart number, a cart reports its place among its siblings.
  object("/Carts/Sleigh")->show();
  // Showing the sleigh makes it the current cart. Its index is -1, so the 0 is its place as first
  // child of its parent.
  EXPECT_EQ(vehicleReport(Vehicle::current.get())["vehicle"]["cart"], 0);
  runtime.unload();
  EXPECT_EQ(vehicleReport(Vehicle::current.get()), (json{{"vehicle", nullptr}}));
}

TEST_F(DrivingCommands, DriveRejectsBadArgumentsByName) {
  struct Case {
    std::vector<std::string> args;
    const char* names;
  };
  // Every row has a single fault, and the expected text names the argument at fault. Numbers must
  // be used up to their last character, which rules out 0.5x, and nan is refused as not a number.
  const Case cases[] = {
      {{}, "usage: drive THROTTLE STEER BRAKE"},
      {{"1", "0"}, "usage: drive THROTTLE STEER BRAKE"},
      {{"1", "0", "0", "0"}, "usage: drive THROTTLE STEER BRAKE"},
      {{"fast", "0", "0"}, "THROTTLE must be a number, not 'fast'"},
      {{"1", "0.5x", "0"}, "STEER must be a number, not '0.5x'"},
      {{"1", "0", "nan"}, "BRAKE must be a number, not 'nan'"},
      {{"1.5", "0", "0"}, "THROTTLE must lie in -1..1, not 1.5"},
      {{"0", "-2", "0"}, "STEER must lie in -1..1, not -2"},
      {{"0", "0", "-0.1"}, "BRAKE must lie in 0..1, not -0.1"},
  };
  // Some rows have a valid throttle of 1 before the bad argument. If arguments were stored as they
  // were read, the 0.3 checked at the end would be lost.
  input.setController(0.3f, 0.2f, 0.1f);
  for (const Case& c : cases) {
    try {
      driveCommand(input, c.args);
      // Records the failure without leaving the loop, so the remaining rows still run.
      ADD_FAILURE() << "accepted: " << c.names;
    } catch (const DriverError& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
    }
  }
  // A rejected command leaves the input as it was.
  EXPECT_FLOAT_EQ(input.merged().throttle, 0.3f);
  EXPECT_FLOAT_EQ(input.merged().brake, 0.1f);
}

}  // namespace
}  // namespace sc::testing

// The autopilot in a small test town of its own, with the real physics:
// routes with sharp turns, a checkpoint behind the cart, a wall in the way,
// the buttons it may and may not press, and the input it gives back.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/autopilot/Autopilot.hpp"
#include "engine/physics/DrivingInput.hpp"
#include "engine/physics/PhysicsFixture.hpp"
#include "engine/physics/TouchAxes.hpp"
#include "level/PointCollection.hpp"
#include "platform/PushButton.hpp"

namespace sc::test {

/// Stands in for the game's controllers: counts the operations its buttons run.
class PressProbe : public Component {
  SC_COMPONENT(PressProbe)
 public:
  int32_t answers = 0, plays = 0;
  void RecieveCall() { ++answers; }
  void Play() { ++plays; }
};

SC_REGISTER(PressProbe) {
  SC_METHOD(RecieveCall);
  SC_METHOD(Play);
}

namespace {

using nlohmann::json;
using sc::testing::cart;
using sc::testing::ground;
using sc::testing::staticBox;
using sc::testing::vec;

// A route of checkpoints as the level scene has them: the route root with
// its PointCollection, each checkpoint a trigger with a PointCollission.
json route(const std::vector<json>& points) {
  json children = json::array(), refs = json::array();
  for (size_t i = 0; i < points.size(); ++i) {
    std::string name = "CP" + std::to_string(i);
    children.push_back(
        {{"name", name},
         {"position", points[i]},
         {"active", i == 0},
         {"components",
          {{{"type", "BoxVolume"}, {"trigger", true}, {"center", vec(0, 2, 0)}, {"size", vec(10, 5, 10)}},
           {{"type", "PointCollission"}}}}});
    refs.push_back("./" + name);
  }
  return {{"name", "Route"},
          {"components", {{{"type", "PointCollection"}, {"Points", refs}, {"Sign1", "Sign"}}}},
          {"children", children}};
}

class AutopilotDriving : public sc::testing::PhysicsFixture {
 protected:
  AutopilotDriving() { autopilot.setEnabled(true); }
  ~AutopilotDriving() override { autopilot.setEnabled(false); }

  void loadTown(json objects) {
    json scene = {{"assets", {{"materials", {{"Sign", {{"color", vec(1, 1, 1)}}}}}}},
                  {"objects", std::move(objects)}};
    runtime.loadFromText("autopilot-town", scene.dump());
  }
  /// Frames as the host runs them: the autopilot, then the input, then the frame.
  void play(float seconds) {
    long n = std::lround(seconds / kFrame);
    for (long i = 0; i < n; ++i) {
      autopilot.update(kFrame);
      input.apply();
      runtime.frame(kFrame);
    }
  }
  /// Seconds until the route is finished (no current checkpoint); -1 when not within `limit`.
  /// `where` sees the cart's position every 0.1 s.
  float finishRoute(float limit, const std::function<void(Vec3)>& where = nullptr) {
    for (float t = 0; t < limit; t += 0.1f) {
      if (!PointCollection::ArrowRotationTarget) return t;
      play(0.1f);
      if (where) where(runtime.findPath("/Cart")->transform().position());
    }
    return -1;
  }

  TouchAxes touch;
  DrivingInput input{touch};
  Autopilot autopilot{runtime, input};
};

struct TownCase {
  std::string town;  // "field" or "streets"
  int cartNo;
  float limit;  // seconds
};

void PrintTo(const TownCase& c, std::ostream* os) { *os << c.town << " with cart " << c.cartNo; }

// Open ground: straight on, a right angle, a hairpin back, then across behind the start.
json field(int cartNo) {
  return json::array({ground(), cart("Cart", cartNo, vec(0, 0, 0)),
                      route({vec(0, 0, 50), vec(40, 0, 55), vec(45, 0, 10), vec(20, 0, 20), vec(-30, 0, -20),
                             vec(-35, 0, 40)})});
}

// Streets 12 wide with solid blocks of houses 3 units off their edges: east
// along one street, left at a crossing, left again at the next, checkpoints
// at the crossings and halfway between them.
json streets(int cartNo) {
  json town = json::array({ground(), cart("Cart", cartNo, vec(0, 0, 0), 90)});
  auto block = [&](const std::string& name, float x0, float z0, float x1, float z1) {
    town.push_back(staticBox(name, vec((x0 + x1) / 2, 3, (z0 + z1) / 2), vec(x1 - x0, 6, z1 - z0)));
  };
  block("Inside", -30, 9, 91, 91);
  block("South", -30, -60, 170, -9);
  block("East", 109, -9, 170, 170);
  block("North", -30, 109, 109, 170);
  block("West", -60, 91, -30, 109);
  town.push_back(route(
      {vec(50, 0, 0), vec(100, 0, 0), vec(100, 0, 50), vec(100, 0, 100), vec(50, 0, 100), vec(0, 0, 100)}));
  return town;
}

class AutopilotRoutes : public AutopilotDriving, public ::testing::WithParamInterface<TownCase> {};

TEST_P(AutopilotRoutes, DrivesARouteOfSharpTurnsToTheEndWithoutBackingOut) {
  const TownCase& c = GetParam();
  loadTown(c.town == "field" ? field(c.cartNo) : streets(c.cartNo));
  ASSERT_NE(PointCollection::ArrowRotationTarget.get(), nullptr);
  // Streets: how far the cart's centre strays from the nearest centre line (the houses stand at 9).
  float worst = 0;
  auto offStreet = [](Vec3 p) {
    float east = std::fabs(p.z), north = std::fabs(p.x - 100), west = std::fabs(p.z - 100);
    return std::min({east, p.z > -8 && p.z < 108 ? north : 1e9f, p.x < 108 ? west : 1e9f});
  };
  float t = finishRoute(c.limit, [&](Vec3 p) { worst = std::max(worst, offStreet(p)); });
  if (c.town == "streets") {
    EXPECT_LE(worst, 6) << "swung off the street in a turn";
  }
  EXPECT_GE(t, 0) << "checkpoint " << PointCollection::Index << " not reached; autopilot "
                  << autopilot.status().phase;
  EXPECT_EQ(PointCollection::Index, 5);
  EXPECT_EQ(autopilot.status().backOuts, 0) << "took the turns too fast and ran into something";
}

INSTANTIATE_TEST_SUITE_P(SlowMiddleFast, AutopilotRoutes,
                         ::testing::Values(TownCase{"field", 0, 36}, TownCase{"field", 3, 36},
                                           TownCase{"field", 6, 36}, TownCase{"streets", 0, 40},
                                           TownCase{"streets", 3, 40}, TownCase{"streets", 6, 40}),
                         [](const auto& info) {
                           return info.param.town + "Cart" + std::to_string(info.param.cartNo);
                         });

TEST_F(AutopilotDriving, BacksAndTurnsForACheckpointCloseBehind) {
  loadTown(json::array({ground(), cart("Cart", 2, vec(0, 0, 0)), route({vec(1, 0, -10)})}));
  float t = finishRoute(20);
  EXPECT_GE(t, 0);
  EXPECT_LT(t, 6);
  EXPECT_GE(autopilot.status().backOuts, 1);
}

TEST_F(AutopilotDriving, GetsAroundAWallBetweenItAndTheCheckpoint) {
  loadTown(json::array({ground(), cart("Cart", 4, vec(0, 0, 0)),
                        staticBox("Wall", vec(2, 1.5f, 15), vec(16, 3, 1)), route({vec(0, 0, 35)})}));
  EXPECT_GE(finishRoute(40), 0) << "autopilot " << autopilot.status().phase;
  EXPECT_GE(autopilot.status().backOuts, 1);
}

TEST_F(AutopilotDriving, HoldsTheBrakeWithNothingToDriveToAndLetsGoWhenSwitchedOff) {
  loadTown(json::array({ground(), cart("Cart", 1, vec(0, 0, 0))}));
  play(0.5f);
  EXPECT_EQ(autopilot.status().phase, "holding");
  EXPECT_EQ(input.merged().brake, 1);
  loadTown(json::array({ground(), cart("Cart", 1, vec(0, 0, 0)), route({vec(0, 0, 40)})}));
  play(1);
  EXPECT_EQ(autopilot.status().phase, "driving");
  EXPECT_GT(input.merged().throttle, 0.3f);
  autopilot.setEnabled(false);
  EXPECT_EQ(input.merged().throttle, 0);
  EXPECT_EQ(input.merged().brake, 0);
  play(1);
  EXPECT_EQ(input.merged().throttle, 0) << "an autopilot switched off gives no input";
}

// A canvas with buttons bound to the probe's operations, and a full-screen cover that can hide them.
json canvas(bool covered, bool answerInteractable) {
  auto button = [](const std::string& name, const std::string& op, json offset, bool interactable) {
    return json{{"name", name},
                {"components",
                 {{{"type", "UiRect"}, {"offset", offset}, {"size", json::array({200, 80})}, {"layer", 1}},
                  {{"type", "Picture"}, {"color", json::array({1, 1, 1, 1})}},
                  {{"type", "PushButton"},
                   {"interactable", interactable},
                   {"onClick", {{{"target", "/Probe"}, {"call", op}}}}}}}};
  };
  json cover = {{"name", "Cover"},
                {"active", covered},
                {"components",
                 {{{"type", "UiRect"}, {"size", json::array({1280, 720})}, {"layer", 9}},
                  {{"type", "Picture"}, {"color", json::array({0, 0, 0, 1})}}}}};
  return {{"name", "Canvas"},
          {"components", {{{"type", "UiRect"}, {"size", json::array({1280, 720})}}}},
          {"children",
           {button("Play", "Play", json::array({-300, 0}), true),
            button("Answer", "RecieveCall", json::array({300, 0}), answerInteractable), cover}}};
}

TEST_F(AutopilotDriving, PressesOnlyButtonsAFingerCanReachAfterAMomentAndNotTwiceInARow) {
  auto load = [this](bool covered, bool answerInteractable) {
    loadTown(json::array({{{"name", "Probe"}, {"components", {{{"type", "PressProbe"}}}}},
                          canvas(covered, answerInteractable)}));
    return runtime.findPath("/Probe")->find<PressProbe>();
  };
  PressProbe* probe = load(true, true);
  play(2);
  EXPECT_EQ(probe->answers + probe->plays, 0) << "both buttons lie under the cover";

  probe = load(false, false);
  play(0.3f);
  EXPECT_EQ(probe->plays, 0) << "pressed before a person could have seen it";
  play(0.5f);
  EXPECT_EQ(probe->plays, 1) << "the answer button is not interactable, so play is next";
  EXPECT_EQ(probe->answers, 0);

  probe = load(false, true);
  play(0.8f);
  EXPECT_EQ(probe->answers, 1);
  EXPECT_EQ(probe->plays, 0);
  EXPECT_EQ(autopilot.status().lastPressed, "RecieveCall");
  play(2);
  EXPECT_EQ(probe->answers, 1) << "pressed again before seeing what the press did";
  play(1.5f);
  EXPECT_EQ(probe->answers, 2) << "a button still there is pressed again after a while";
}

}  // namespace
}  // namespace sc::test

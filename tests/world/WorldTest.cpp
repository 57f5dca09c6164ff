// Ambient world: traffic on waypoint paths and the scenery effects.
#include <gtest/gtest.h>

#include <set>

#include "platform/MeshView.hpp"
#include "support/GameRig.hpp"
#include "world/CameraTarget.hpp"
#include "world/LerpCameraOnStart.hpp"
#include "world/LevelSelectionRandomly.hpp"
#include "world/Traffic.hpp"
#include "world/loopbg.hpp"

namespace sc::test {
namespace {

class WorldTest : public GameRigTest {
 protected:
  // Returns a copy, so a position kept in a variable still holds the old place after the object
  // has moved on. The path must name an existing object, as the result is used directly.
  Vec3 pos(const std::string& path) { return object(path)->transform().position(); }
};

// A path of three waypoints along +x, the car 10 units before the first.
const char* kRoad = R"({"objects": [
  {"name": "Path", "components": [{"type": "TrafficPaths", "nodes": ["/Path/N0", "/Path/N1", "/Path/N2"]}],
   "children": [{"name": "N0", "position": [10, 0, 0]}, {"name": "N1", "position": [20, 0, 0]},
                {"name": "N2", "position": [20, 0, 10]}]},
  {"name": "Car", "components": [{"type": "Traffic", "path": "/Path"}]}
]})";

// The car starts at the origin and goes to (10, 0, 0), then (20, 0, 0), then turns to (20, 0, 10).
// The test first times the opening leg and then lets the car run to the end.
TEST_F(WorldTest, TrafficReachesEachWaypointAtItsSpeedAndParksAtTheLast) {
  loadText(kRoad, "Town");
  Traffic* car = find<Traffic>("/Car");
  int frame = 0;
  // The limit of 600 frames, ten seconds, ends the loop if the car never reaches the waypoint, and
  // the time check below then fails.
  while (car->CurrNodeID == 0 && frame < 600) {
    frames(1);
    ++frame;
  }
  // 9 units to come within the 1-unit reach at 5 units per second: 1.8 s.
  EXPECT_NEAR(frame / 60.0, 1.8, 0.05);
  EXPECT_NEAR(pos("/Car").x, 9.0f, 0.1f);
  // About 20 units remain, some four seconds at 5 units per second, so ten seconds leave ample
  // time to park.
  frames(600);
  EXPECT_EQ(car->CurrNodeID, 2);
  EXPECT_TRUE(car->nega);
  EXPECT_TRUE(car->once);
  Vec3 parked = pos("/Car");
  EXPECT_LE(glm::distance(parked, Vec3(20, 0, 10)), 1.0f);
  frames(120);
  // Compared exactly: a parked car must not creep toward the waypoint, even though it stopped up
  // to one unit short of it.
  EXPECT_EQ(pos("/Car"), parked) << "stays parked";
  EXPECT_EQ(car->CurrNodeID, 2);
  // It turned toward its heading of travel (+z for the last leg).
  EXPECT_GT(object("/Car")->transform().forward().z, 0.9f);
}

// The waypoint is 2 units away and ReachDistance is 4. That is the exact limit when the setting is
// read as a squared distance, 2 x 2 = 4, so the comparison has to include equality.
TEST_F(WorldTest, AWaypointAtExactlyTheReachDistanceCountsAsReached) {
  loadText(R"({"objects": [
    {"name": "Path", "components": [{"type": "TrafficPaths", "nodes": ["/Path/N0", "/Path/N1"]}],
     "children": [{"name": "N0", "position": [2, 0, 0]}, {"name": "N1", "position": [50, 0, 0]}]},
    {"name": "Car", "components": [{"type": "Traffic", "path": "/Path", "ReachDistance": 4}]}
  ]})",
           "Town");
  frames(1);
  EXPECT_EQ(find<Traffic>("/Car")->CurrNodeID, 1);
  EXPECT_EQ(pos("/Car"), Vec3(0, 0, 0)) << "a reached waypoint is not driven to";
}

// Skipping from 0 to 1 and driving for 30 frames covers about 2.5 units. Of the next two calls the
// first reaches index 2 and the second has nowhere to go, and ChangeDestNegNode does not step back
// from there either.
TEST_F(WorldTest, ChangeDestNodeSkipsAheadAndStaysOnTheLastWaypoint) {
  loadText(kRoad, "Town");
  Traffic* car = find<Traffic>("/Car");
  frames(1);
  car->ChangeDestNode();
  EXPECT_EQ(car->CurrNodeID, 1);
  frames(30);
  EXPECT_GT(pos("/Car").x, 1.0f) << "heads for waypoint 1";
  car->ChangeDestNode();
  car->ChangeDestNode();
  EXPECT_EQ(car->CurrNodeID, 2) << "clamped at the end of the path";
  car->ChangeDestNegNode();
  EXPECT_EQ(car->CurrNodeID, 2);
  frames(600);
  EXPECT_LE(glm::distance(pos("/Car"), Vec3(20, 0, 10)), 1.0f);
}

TEST_F(WorldTest, ScrollingTextureOffsetFollowsGameTimeOnItsOwnMaterial) {
  loadText(R"({"assets": {"materials": {"Sky": {"color": [1, 1, 1]}}}, "objects": [
    {"name": "A", "components": [{"type": "MeshView", "material": "Sky"}, {"type": "loopbg", "_Speed": 0.5}]},
    {"name": "B", "components": [{"type": "MeshView", "material": "Sky"}]}
  ]})",
           "Town");
  // 240 frames are 4 s of game time, and at a speed of 0.5 the offset is 2.0. It is expected as it
  // is, not wrapped into the range 0 to 1.
  frames(240);
  loopbg* bg = find<loopbg>("/A");
  ASSERT_NE(bg->_ScrollMaterial, nullptr);
  EXPECT_NEAR(bg->_ScrollMaterial->mainTextureOffset().x, 2.0f, 1e-3f);
  EXPECT_EQ(bg->_ScrollMaterial->mainTextureOffset().y, 0.0f);
  EXPECT_EQ(find<MeshView>("/B")->material->mainTextureOffset(), Vec2(0, 0))
      << "the shared material is untouched";
}

// Eleven variants are listed, all inactive at first, so that V9 and V10 can show that they are
// never picked.
TEST_F(WorldTest, RandomSceneryShowsOneOfTheFirstNineVariants) {
  std::string variants;
  for (int i = 0; i < 11; ++i)
    variants += std::string(i ? "," : "") + R"({"name": "V)" + std::to_string(i) + R"(", "active": false})";
  const std::string scene =
      R"({"objects": [{"name": "Pick", "components": [{"type": "LevelSelectionRandomly", "Levels": [)" +
      [&] {
        std::string l;
        for (int i = 0; i < 11; ++i) l += std::string(i ? "," : "") + "\"/V" + std::to_string(i) + "\"";
        return l;
      }() +
      "]}]}," + variants + "]}";
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    // Seeding comes before the load, so the draw depends on this seed alone and each pass gives
    // the same result on every run.
    random.reseed(seed);
    loadText(scene, "Town");
    frames(1);
    const int index = find<LevelSelectionRandomly>("/Pick")->index;
    ASSERT_GE(index, 0);
    ASSERT_LE(index, 8);
    seen.insert(index);
    // All eleven are checked on each pass: the chosen one must be shown and each of the others
    // must stay hidden.
    for (int v = 0; v < 11; ++v) EXPECT_EQ(object("/V" + std::to_string(v))->shownSelf(), v == index) << seed;
  }
  // With an even draw, the chance that 200 picks miss a given index is about 6 in 100 billion, so
  // a smaller set points to an index that cannot come up.
  EXPECT_EQ(seen.size(), 9u);
}

TEST_F(WorldTest, CameraGlideClosesAFractionOfTheGapAndJumpsWhenTheFractionReachesOne) {
  struct Case {
    float speed;
    bool lerp;
    float expectedX;  // after one frame, from 0 toward 10
  };
  // The fraction for one frame is Speed / 60. A speed of 30 gives 0.5 and closes 5 of the 10
  // units, 60 gives 1 and arrives, and 600 would give 10 but must stop at the target instead of
  // overshooting to 100. With Lerp off the camera stays at 0.
  for (Case c :
       {Case{30, true, 5.0f}, Case{60, true, 10.0f}, Case{600, true, 10.0f}, Case{60, false, 0.0f}}) {
    // A new screen for each case clears the last request; otherwise one made in an earlier case
    // would satisfy the check below.
    screen = HeadlessScreen(64, 36);
    loadText(R"({"objects": [
      {"name": "View", "position": [10, 0, 0], "rotation": [0, 90, 0]},
      {"name": "Camera", "components": [{"type": "LerpCameraOnStart", "Target": "/View", "Speed": )" +
                 std::to_string(c.speed) + R"(, "Lerp": )" + (c.lerp ? "true" : "false") + "}]}]}",
             "Town");
    frames(1);
    EXPECT_NEAR(pos("/Camera").x, c.expectedX, 1e-3f) << c.speed;
    // The turn to 90 degrees is checked only where the whole gap is closed in the one frame.
    if (c.expectedX == 10.0f) {
      EXPECT_NEAR(object("/Camera")->transform().euler().y, 90.0f, 0.01f);
    }
    ASSERT_TRUE(screen.lastRequest().has_value()) << "the resolution is requested even without gliding";
    EXPECT_EQ(screen.lastRequest()->width, 1280);
    EXPECT_EQ(screen.lastRequest()->height, 720);
    EXPECT_FALSE(screen.lastRequest()->fullscreen);
  }
}

// The eye stands at the origin, so a target on +z must give forward z = 1. Moving the target to +x
// then needs forward x = 1, which would fail if the eye were aimed only once at the start.
TEST_F(WorldTest, CameraTargetKeepsFacingItsTargetAfterItMoves) {
  loadText(R"({"objects": [
    {"name": "Target", "position": [0, 0, 10]},
    {"name": "Eye", "components": [{"type": "CameraTarget", "m_TargetOffset": "/Target"}]}
  ]})",
           "Town");
  frames(1);
  EXPECT_NEAR(object("/Eye")->transform().forward().z, 1.0f, 1e-4f);
  object("/Target")->transform().setPosition({10, 0, 0});
  frames(1);
  EXPECT_NEAR(object("/Eye")->transform().forward().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace sc::test

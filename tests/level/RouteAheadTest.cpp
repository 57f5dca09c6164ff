// The checkpoints after the current one, dimmed: the next two show, in turn, until the route ends.
#include "level/RouteAhead.hpp"

#include "level/PointCollection.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

const char* kScene = R"({
  "objects": [
    {"name": "Route", "components": [
       {"type": "PointCollection", "Points": ["./CP0", "./CP1", "./CP2", "./CP3"]},
       {"type": "RouteAhead", "Ahead": [null, "./Later1", "./Later2"], "Count": 2}],
     "children": [
       {"name": "CP0", "components": [{"type": "BoxVolume", "trigger": true}, {"type": "PointCollission"}]},
       {"name": "CP1", "components": [{"type": "BoxVolume", "trigger": true}, {"type": "PointCollission"}]},
       {"name": "CP2", "components": [{"type": "BoxVolume", "trigger": true}, {"type": "PointCollission"}]},
       {"name": "CP3", "components": [{"type": "BoxVolume", "trigger": true}, {"type": "PointCollission"}]},
       {"name": "Later1", "active": false},
       {"name": "Later2", "active": false}]},
    {"name": "Car", "tag": "Player", "components": [{"type": "BoxVolume"}]}
  ]})";

class RouteAheadTest : public GameRigTest {
 protected:
  std::vector<bool> later() { return {shown("/Route/Later1"), shown("/Route/Later2")}; }
};

// The last checkpoint has no dimmed look of its own (a shorter list): it is skipped, not a fault.
TEST_F(RouteAheadTest, TheNextTwoCheckpointsShowDimmedUntilTheRouteIsDone) {
  loadText(kScene);
  frames(1);
  EXPECT_EQ(later(), (std::vector<bool>{true, true}));
  EXPECT_TRUE(enter("/Route/CP0", "/Car"));
  frames(1);
  EXPECT_EQ(later(), (std::vector<bool>{false, true})) << "the current one is lit, not dimmed";
  EXPECT_TRUE(enter("/Route/CP1", "/Car"));
  frames(1);
  EXPECT_EQ(later(), (std::vector<bool>{false, false}));
  EXPECT_TRUE(enter("/Route/CP2", "/Car"));
  EXPECT_TRUE(enter("/Route/CP3", "/Car"));
  frames(1);
  EXPECT_EQ(PointCollection::ArrowRotationTarget.get(), nullptr);
  EXPECT_EQ(later(), (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace sc::test

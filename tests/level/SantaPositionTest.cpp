// Start placements of both modes and the guidance arrows.
#include "level/SantaPosition.hpp"

#include <cmath>
#include <tuple>

#include "level/ArrowDirection.hpp"
#include "platform/Math.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

struct Expected {
  int mode, level;
  float x, z, heading;
};

// A few starts of both modes, where the placement rules are easy to get wrong.
const Expected kStarts[] = {
    {1, 1, -570, 580.9f, -90},        // the first Delivery level
    {1, 14, 15.54f, -28.64f, 0},      // 11-20 start where 1-10 do
    {1, 20, -512.76f, 307.88f, -90},  // the last one repeats level 10
    {2, 1, -596.6f, 308.3f, -90},     // the first Parking level
    {2, 11, -123.46f, 273.82f, 180},  // Parking 11 repeats Parking 6, not Delivery 11
    {2, 18, -743.81f, 229.52f, 90},   // its own start, a fraction off level 10's
    {2, 20, -579.86f, 160.33f, 90},   // the last Parking level, a fraction off level 9's
};

// The cart's world position at the start height, and its heading relative to its parent.
void expectPlaced(const SceneObject& cart, const Expected& e) {
  Vec3 p = cart.transform().position();
  EXPECT_FLOAT_EQ(p.x, e.x);
  EXPECT_FLOAT_EQ(p.y, -0.273f);
  EXPECT_FLOAT_EQ(p.z, e.z);
  Vec3 r = cart.transform().localEuler();
  EXPECT_NEAR(r.y, std::fmod(e.heading + 360.0f, 360.0f), 1e-3);
  EXPECT_NEAR(r.x, 0, 1e-3);
  EXPECT_NEAR(r.z, 0, 1e-3);
}

// The cart sits under a moved parent, so world position and local rotation are told apart.
const char* kPlacementScene = R"({"objects": [
  {"name": "Carts", "position": [10, 1, -5], "children": [{"name": "Cart", "position": [3, 4, 5], "rotation": [5, 33, 7]}]},
  {"name": "Other", "position": [1, 1, 1]},
  {"name": "Placement", "components": [{"type": "SantaPosition"}]}
]})";

class SantaPositionTest : public GameRigTest {
 protected:
  void SetUp() override {
    loadText(kPlacementScene);
    frames(1);
    placement = SantaPosition::Instance.get();
    ASSERT_NE(placement, nullptr);
    cart = at("/Carts/Cart");
    placement->Santa = &at("/Other")->transform();
    placement->PlayerParent = cart;
  }
  SantaPosition* placement = nullptr;
  SceneObject* cart = nullptr;
};

TEST_F(SantaPositionTest, ThePlacementIsAWorldPositionAndAHeadingUnderTheParent) {
  for (const Expected& e : {kStarts[1], kStarts[4]}) {
    SCOPED_TRACE("mode " + std::to_string(e.mode) + " level " + std::to_string(e.level));
    placement->Santa = &at("/Other")->transform();
    if (e.mode == 1)
      placement->SetSantaPosition(e.level);
    else
      placement->SetSantaPosition2(e.level);
    expectPlaced(*cart, e);
    EXPECT_EQ(placement->Santa, &cart->transform());
  }
}

TEST_F(SantaPositionTest, LevelsOutsideOneToTwentyOnlyTakeTheCart) {
  // 0 and 21 are the nearest values outside the range, and -1 covers a negative level.
  for (int level : {0, -1, 21}) {
    SCOPED_TRACE(level);
    // Santa is pointed away again on each pass, because the previous pass left it on the cart and
    // the check would then hold without any call.
    placement->Santa = &at("/Other")->transform();
    placement->SetSantaPosition(level);
    placement->SetSantaPosition2(level);
    EXPECT_EQ(placement->Santa, &cart->transform());
    Vec3 p = cart->transform().position();
    // The untouched scene position: the unrotated parent (10, 1, -5) plus the local (3, 4, 5)
    // gives (13, 5, 0). The heading of 33 is the one from the scene as well.
    EXPECT_FLOAT_EQ(p.x, 13);
    EXPECT_FLOAT_EQ(p.y, 5);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_NEAR(cart->transform().localEuler().y, 33, 1e-3);
  }
}

TEST_F(SantaPositionTest, FirstRunReadsTheLevelOfTheStoredMode) {
  const std::tuple<int, int, int> cases[] = {{1, 6, 0}, {2, 0, 9}, {0, 0, 0}};  // mode, getLevel, getLevel2
  for (auto [mode, level, level2] : cases) {
    // The keys are written before the load because the component reads them in its first run. Both
    // levels are stored in every case, so a 0 means that the mode left that key unread. Instance
    // is fetched anew, since placement still points at the component from SetUp's scene.
    setStored("Mode", mode);
    setStored("LevelIndex", 6);
    setStored("LevelIndex2", 9);
    loadText(kPlacementScene);
    frames(1);
    EXPECT_EQ(SantaPosition::Instance->getLevel, level) << mode;
    EXPECT_EQ(SantaPosition::Instance->getLevel2, level2) << mode;
  }
}

// The level scene as the menu starts it: the chosen cart is where the level begins.
class LevelStartTest : public GameRigTest {
 protected:
  const SceneObject* startedCart(int mode, int level, int cart) {
    startLevel(mode, level, cart);
    return at("/Carts/Cart" + std::to_string(cart));
  }
};

TEST_F(LevelStartTest, TheChosenCartStartsAtTheLevelsPlacement) {
  int cart = 0;
  for (const Expected& e : kStarts) {
    SCOPED_TRACE("mode " + std::to_string(e.mode) + " level " + std::to_string(e.level));
    cart = (cart + 1) % 7;
    const SceneObject* started = startedCart(e.mode, e.level, cart);
    ASSERT_NE(started, nullptr);
    expectPlaced(*started, e);
  }
}

TEST_F(LevelStartTest, EachDeliveryLevelPastTenStartsWhereTheLevelTenBeforeIt) {
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    const SceneObject* first = startedCart(1, level, 3);
    ASSERT_NE(first, nullptr);
    const Vec3 place = first->transform().position();
    const float heading = first->transform().localEuler().y;
    const SceneObject* again = startedCart(1, level + 10, 3);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->transform().position(), place);
    EXPECT_NEAR(again->transform().localEuler().y, heading, 1e-3);
  }
}

// Every route of the scene begins straight ahead of its level's start: a start placement that is
// off its route leaves the cart facing elsewhere or far from the first checkpoint.
TEST_F(LevelStartTest, EveryLevelStartsOnItsRouteFacingTheFirstCheckpoint) {
  for (int mode : {1, 2})
    for (int level = 1; level <= 20; ++level) {
      const std::string route = (mode == 1 ? "/DeliveryRoute" : "/ParkingRoute") + std::to_string(level);
      SCOPED_TRACE(route);
      const SceneObject* cart = startedCart(mode, level, 0);
      const SceneObject* first = at(route + "/CP0");
      ASSERT_TRUE(cart && first);
      Vec3 ahead = first->transform().position() - cart->transform().position();
      ahead.y = 0;
      Vec3 facing = cart->transform().forward();
      facing.y = 0;
      // Within 15 degrees (the checkpoints keep to the lane), and no further than a checkpoint spacing.
      EXPECT_GT(glm::dot(glm::normalize(ahead), glm::normalize(facing)), std::cos(15 * kDegToRad));
      EXPECT_GE(glm::length(ahead), 12);
      EXPECT_LE(glm::length(ahead), 48.5f);
    }
}

// Slot 0 is null so that a level number can index the list directly, which leaves 1 to 7 as usable
// levels. All arrows start inactive, so a shown one was switched on by the call under test.
const char* kArrowScene = R"({"objects": [
  {"name": "Arrows", "components": [{"type": "ArrowDirection",
    "Arrows": [null, "./A1", "./A2", "./A3", "./A4", "./A5", "./A6", "./A7"]}],
   "children": [{"name": "A1", "active": false}, {"name": "A2", "active": false}, {"name": "A3", "active": false},
                {"name": "A4", "active": false}, {"name": "A5", "active": false}, {"name": "A6", "active": false},
                {"name": "A7", "active": false}]}
]})";

class ArrowDirectionTest : public GameRigTest {
 protected:
  // Returns the names of all shown arrows in child order, so a comparison with a one-element list
  // also fails when an extra arrow is lit.
  std::vector<std::string> shownArrows() {
    std::vector<std::string> out;
    for (auto* o : at("/Arrows")->children())
      if (o->shown()) out.push_back(o->name());
    return out;
  }
};

TEST_F(ArrowDirectionTest, DeliveryShowsTheArrowOfTheStoredLevelAndNothingPastTheList) {
  loadText(kArrowScene);
  frames(1);
  ASSERT_TRUE(ArrowDirection::Instance);
  // The list has eight entries, 0 to 7, so 9 lies past its end: the level is still recorded but no
  // arrow appears. This case runs before level 7, which leaves A7 shown. Both values are stored
  // after the load, so ArrowOn has to read the key when it is called.
  setStored("LevelIndex", 9);
  ArrowDirection::Instance->ArrowOn();
  EXPECT_EQ(ArrowDirection::Instance->getLevel, 9);
  EXPECT_TRUE(shownArrows().empty());
  setStored("LevelIndex", 7);
  ArrowDirection::Instance->ArrowOn();
  EXPECT_EQ(shownArrows(), std::vector<std::string>{"A7"});
}

TEST_F(ArrowDirectionTest, ParkingAlwaysShowsArrowOne) {
  for (int level : {1, 4, 13, 20}) {
    // Reloading hides the arrows again. Without it, A1 from the first pass would satisfy every
    // later one.
    loadText(kArrowScene);
    frames(1);
    setStored("LevelIndex2", level);
    ArrowDirection::Instance->ArrowOn2();
    EXPECT_EQ(ArrowDirection::Instance->getLevel2, level);
    EXPECT_EQ(shownArrows(), std::vector<std::string>{"A1"}) << level;
  }
}

}  // namespace
}  // namespace sc::test

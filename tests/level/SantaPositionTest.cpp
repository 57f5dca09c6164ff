// Start placements of both modes and the guidance arrows.
#include "level/SantaPosition.hpp"

#include <cmath>
#include <tuple>

#include "level/ArrowDirection.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

struct Expected {
  int level;
  float x, z, heading;
};

// Delivery levels 11-20 start where 1-10 do.
const Expected kDelivery[] = {
    {1, -570, 580.9f, -90},       {2, -552.86f, 458.8f, 180},   {3, -552.63f, 638.9f, 180},
    {4, 15.54f, -28.64f, 0},      {5, -835.65f, 480.12f, 180},  {6, -500.9f, 468.46f, -90},
    {7, -721.2f, 507.8f, -90},    {8, -644.59f, 294.01f, 90},   {9, -705.56f, 651.1f, 180},
    {10, -512.76f, 307.88f, -90}, {11, -570, 580.9f, -90},      {12, -552.86f, 458.8f, 180},
    {13, -552.63f, 638.9f, 180},  {14, 15.54f, -28.64f, 0},     {15, -835.65f, 480.12f, 180},
    {16, -500.9f, 468.46f, -90},  {17, -721.2f, 507.8f, -90},   {18, -644.59f, 294.01f, 90},
    {19, -705.56f, 651.1f, 180},  {20, -512.76f, 307.88f, -90},
};

const Expected kParking[] = {
    {1, -596.6f, 308.3f, -90},    {2, -565.46f, 432.12f, 180},  {3, -503.19f, 482.06f, -90},
    {4, -593, 373.2f, -90},       {5, -839.5f, 474.63f, 180},   {6, -123.46f, 273.82f, 180},
    {7, -565.42f, 634.41f, 180},  {8, -512.7f, 586.93f, -90},   {9, -579.51f, 160.21f, 90},
    {10, -744.02f, 229.71f, 90},  {11, -123.46f, 273.82f, 180}, {12, -503.19f, 482.06f, -90},
    {13, -593, 373.2f, -90},      {14, -512.7f, 586.93f, -90},  {15, -579.51f, 160.21f, 90},
    {16, -565.42f, 634.41f, 180}, {17, -839.5f, 474.63f, 180},  {18, -743.81f, 229.52f, 90},
    {19, -565.46f, 432.12f, 180}, {20, -579.86f, 160.33f, 90},
};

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
  void expectPlaced(const Expected& e) {
    Vec3 p = cart->transform().position();
    EXPECT_FLOAT_EQ(p.x, e.x);
    EXPECT_FLOAT_EQ(p.y, -0.273f);
    EXPECT_FLOAT_EQ(p.z, e.z);
    Vec3 r = cart->transform().localEuler();
    EXPECT_NEAR(r.y, std::fmod(e.heading + 360.0f, 360.0f), 1e-3);
    EXPECT_NEAR(r.x, 0, 1e-3);
    EXPECT_NEAR(r.z, 0, 1e-3);
    EXPECT_EQ(placement->Santa, &cart->transform());
  }
  SantaPosition* placement = nullptr;
  SceneObject* cart = nullptr;
};

TEST_F(SantaPositionTest, EveryDeliveryLevelStartsAtItsPlacement) {
  for (const auto& e : kDelivery) {
    SCOPED_TRACE("Delivery level " + std::to_string(e.level));
    placement->SetSantaPosition(e.level);
    expectPlaced(e);
  }
}

TEST_F(SantaPositionTest, EveryParkingLevelStartsAtItsPlacement) {
  for (const auto& e : kParking) {
    SCOPED_TRACE("Parking level " + std::to_string(e.level));
    placement->SetSantaPosition2(e.level);
    expectPlaced(e);
  }
}

TEST_F(SantaPositionTest, LevelsOutsideOneToTwentyOnlyTakeTheCart) {
  for (int level : {0, -1, 21}) {
    SCOPED_TRACE(level);
    placement->Santa = &at("/Other")->transform();
    placement->SetSantaPosition(level);
    placement->SetSantaPosition2(level);
    EXPECT_EQ(placement->Santa, &cart->transform());
    Vec3 p = cart->transform().position();
    EXPECT_FLOAT_EQ(p.x, 13);
    EXPECT_FLOAT_EQ(p.y, 5);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_NEAR(cart->transform().localEuler().y, 33, 1e-3);
  }
}

TEST_F(SantaPositionTest, FirstRunReadsTheLevelOfTheStoredMode) {
  const std::tuple<int, int, int> cases[] = {{1, 6, 0}, {2, 0, 9}, {0, 0, 0}};  // mode, getLevel, getLevel2
  for (auto [mode, level, level2] : cases) {
    setStored("Mode", mode);
    setStored("LevelIndex", 6);
    setStored("LevelIndex2", 9);
    loadText(kPlacementScene);
    frames(1);
    EXPECT_EQ(SantaPosition::Instance->getLevel, level) << mode;
    EXPECT_EQ(SantaPosition::Instance->getLevel2, level2) << mode;
  }
}

const char* kArrowScene = R"({"objects": [
  {"name": "Arrows", "components": [{"type": "ArrowDirection",
    "Arrows": [null, "./A1", "./A2", "./A3", "./A4", "./A5", "./A6", "./A7"]}],
   "children": [{"name": "A1", "active": false}, {"name": "A2", "active": false}, {"name": "A3", "active": false},
                {"name": "A4", "active": false}, {"name": "A5", "active": false}, {"name": "A6", "active": false},
                {"name": "A7", "active": false}]}
]})";

class ArrowDirectionTest : public GameRigTest {
 protected:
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

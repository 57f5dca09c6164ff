/*
 * Looks up a start position and heading by level number and applies them to the cart. The first
 * run only reads the stored level of the active mode into a field; the cart moves when one of the
 * two placement methods is called. Both go through one shared routine, which checks the range
 * before it reads a table.
 */
#include "level/SantaPosition.hpp"

#include "platform/Checked.hpp"
#include "platform/Services.hpp"

sc::Ref<SantaPosition> SantaPosition::Instance;

namespace {

constexpr int32_t kLastLevel = 20;

// Levels 11-20 of Delivery mode start where levels 1-10 start.
constexpr SantaPosition::Placement kDelivery[10] = {
    {-570.0f, 580.9f, -90.0f},   {-552.86f, 458.8f, 180.0f},  {-552.63f, 638.9f, 180.0f},
    {15.54f, -28.64f, 0.0f},     {-835.65f, 480.12f, 180.0f}, {-500.9f, 468.46f, -90.0f},
    {-721.2f, 507.8f, -90.0f},   {-644.59f, 294.01f, 90.0f},  {-705.56f, 651.1f, 180.0f},
    {-512.76f, 307.88f, -90.0f},
};

// Indexed directly by level - 1, so the table needs one row for each level up to kLastLevel.
constexpr SantaPosition::Placement kParking[20] = {
    {-596.6f, 308.3f, -90.0f},   {-565.46f, 432.12f, 180.0f}, {-503.19f, 482.06f, -90.0f},
    {-593.0f, 373.2f, -90.0f},   {-839.5f, 474.63f, 180.0f},  {-123.46f, 273.82f, 180.0f},
    {-565.42f, 634.41f, 180.0f}, {-512.7f, 586.93f, -90.0f},  {-579.51f, 160.21f, 90.0f},
    {-744.02f, 229.71f, 90.0f},  {-123.46f, 273.82f, 180.0f}, {-503.19f, 482.06f, -90.0f},
    {-593.0f, 373.2f, -90.0f},   {-512.7f, 586.93f, -90.0f},  {-579.51f, 160.21f, 90.0f},
    {-565.42f, 634.41f, 180.0f}, {-839.5f, 474.63f, 180.0f},  {-743.81f, 229.52f, 90.0f},
    {-565.46f, 432.12f, 180.0f}, {-579.86f, 160.33f, 90.0f},
};

}  // namespace

// Level 1 and level 11 both give index 0, level 10 and level 20 both give 9. A level below 1 would
// give a negative index, so callers check first.
SantaPosition::Placement SantaPosition::deliveryPlacement(int32_t level) {
  return kDelivery[(level - 1) % 10];
}

SantaPosition::Placement SantaPosition::parkingPlacement(int32_t level) { return kParking[level - 1]; }

void SantaPosition::onCreate() { Instance = this; }

void SantaPosition::onFirstRun() {
  // In a mode other than 1 or 2 both level fields keep their values.
  int32_t mode = sc::store().readInt("Mode");
  if (mode == 1)
    getLevel = sc::store().readInt("LevelIndex");
  else if (mode == 2)
    getLevel2 = sc::store().readInt("LevelIndex2");
}

void SantaPosition::SetSantaPosition(int32_t level) { place(level, &deliveryPlacement); }

void SantaPosition::SetSantaPosition2(int32_t level) { place(level, &parkingPlacement); }

void SantaPosition::place(int32_t level, Placement (*table)(int32_t)) {
  sc::SceneObject* cart = SC_GIVEN(PlayerParent);
  if (!cart) return;
  // Set before the range check, so Santa points at the cart even when the level leaves it unmoved.
  Santa = &cart->transform();
  // Level 0, or a number past the last level, leaves the cart where the scene put it.
  if (level < 1 || level > kLastLevel) return;
  Placement p = table(level);
  Santa->setPosition({p.x, kStartHeight, p.z});
  Santa->setLocalEuler({0.0f, p.heading, 0.0f});
}

SC_REGISTER(SantaPosition) {
  SC_STATIC(Instance);
  SC_FIELD(Santa);
  SC_FIELD(PlayerParent);
  SC_FIELD(getLevel);
  SC_FIELD(getLevel2);
  SC_METHOD(SetSantaPosition);
  SC_METHOD(SetSantaPosition2);
}

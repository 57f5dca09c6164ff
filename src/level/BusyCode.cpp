/*
 * Passes play round a ring of ten level objects. The two tables of member pointers turn a
 * handler's number into its fields, so the ten Busy handlers share one body, and the registration
 * exposes fields and handlers by name.
 */
#include "level/BusyCode.hpp"

#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

namespace {

using Slot = sc::SceneObject* BusyCode::*;

// Handler n works on entry n - 1 of both tables and shows entry n (wrapping).
constexpr std::array<Slot, 10> kLevels = {
    &BusyCode::Level1, &BusyCode::Level2, &BusyCode::Level3, &BusyCode::Level4, &BusyCode::Level5,
    &BusyCode::Level6, &BusyCode::Level7, &BusyCode::Level8, &BusyCode::Level9, &BusyCode::Level10};
// Must keep the order of kLevels, since pass() uses one index for both.
constexpr std::array<Slot, 10> kCompanions = {
    &BusyCode::BPLevel1, &BusyCode::BPLevel2, &BusyCode::BPLevel3, &BusyCode::BPLevel4, &BusyCode::BPLevel5,
    &BusyCode::BPLevel6, &BusyCode::BPLevel7, &BusyCode::BPLevel8, &BusyCode::BPLevel9, &BusyCode::BPLevel10};

}  // namespace

// n must be 1 to 10: the index is unsigned and unchecked, so 0 would wrap to a huge value.
void BusyCode::pass(int n) {
  size_t i = static_cast<size_t>(n - 1);
  sc::hide(sc::given(this->*kLevels[i], typeName(), "Level" + std::to_string(n)));
  sc::hide(sc::given(this->*kCompanions[i], typeName(), "BPLevel" + std::to_string(n)));
  // For n = 10, i is 9 and (9 + 1) % 10 picks entry 0, with 10 % 10 + 1 naming it "Level1".
  sc::show(
      sc::given(this->*kLevels[(i + 1) % kLevels.size()], typeName(), "Level" + std::to_string(n % 10 + 1)));
}

SC_REGISTER(BusyCode) {
  SC_FIELD(Level1);
  SC_FIELD(Level2);
  SC_FIELD(Level3);
  SC_FIELD(Level4);
  SC_FIELD(Level5);
  SC_FIELD(Level6);
  SC_FIELD(Level7);
  SC_FIELD(Level8);
  SC_FIELD(Level9);
  SC_FIELD(Level10);
  SC_FIELD(BPLevel1);
  SC_FIELD(BPLevel2);
  SC_FIELD(BPLevel3);
  SC_FIELD(BPLevel4);
  SC_FIELD(BPLevel5);
  SC_FIELD(BPLevel6);
  SC_FIELD(BPLevel7);
  SC_FIELD(BPLevel8);
  SC_FIELD(BPLevel9);
  SC_FIELD(BPLevel10);
  SC_METHOD(Busy1);
  SC_METHOD(Busy2);
  SC_METHOD(Busy3);
  SC_METHOD(Busy4);
  SC_METHOD(Busy5);
  SC_METHOD(Busy6);
  SC_METHOD(Busy7);
  SC_METHOD(Busy8);
  SC_METHOD(Busy9);
  SC_METHOD(Busy10);
}

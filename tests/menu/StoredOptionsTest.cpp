// The options the engine asks for (map, steering) read the settings panel's stored keys with
// its defaults, quietly, since the map asks every frame; the map key's change is stored.
#include <gtest/gtest.h>

#include <optional>

#include "support/GameRig.hpp"

namespace sc::test {
namespace {

// Checks how stored numbers become yes or no options, and how the map option is written back. Each
// check goes through the options service that a GameRig sets up, with the rig's store on one side
// and its log on the other. The first test walks a table of keys and stored values, including
// numbers the settings panel would not write, and the second sets the map option both ways and
// reads it back.
TEST(StoredOptions, AnswerFromTheStoredSettingsWithTheirDefaultsAndNoWarningForADamagedValue) {
  struct Row {
    const char* key;
    std::optional<int32_t> stored;  // none: never written
    bool on;
  };
  // The rows show two different rules: for ShowMap 7 still counts as on, while for the other two
  // keys only 1 does, so -1 and 2 read as off.
  for (const Row& row : std::initializer_list<Row>{{"ShowMap", std::nullopt, true},
                                                   {"ShowMap", 0, false},
                                                   {"ShowMap", 1, true},
                                                   {"ShowMap", 7, true},
                                                   {"MapNorthUp", std::nullopt, false},
                                                   {"MapNorthUp", 1, true},
                                                   {"MapNorthUp", -1, false},
                                                   {"InvertSteering", std::nullopt, false},
                                                   {"InvertSteering", 1, true},
                                                   {"InvertSteering", 2, false}}) {
    // A new rig for each row keeps one row's stored value and warnings out of the next, which the
    // "never written" rows depend on.
    GameRig rig;
    if (row.stored) rig.setStored(row.key, *row.stored);
    const PlayerOptions& o = *services().options;
    // As a string_view the key is compared by its characters; comparing the plain pointers would
    // compare addresses.
    const std::string_view key = row.key;
    const bool on = key == "ShowMap" ? o.mapShown() : key == "MapNorthUp" ? o.mapNorthUp() : o.steeringInverted();
    EXPECT_EQ(on, row.on) << row.key << " stored " << (row.stored ? std::to_string(*row.stored) : "never");
    // The streamed text is evaluated only on failure, so front is not called on an empty list.
    EXPECT_TRUE(rig.log.warnings.empty()) << row.key << ": " << rig.log.warnings.front();
  }
}

TEST(StoredOptions, TheMapKeysChoiceIsStoredUnderTheSettingsKey) {
  GameRig rig;
  services().options->setMapShown(false);
  // Read from the store itself as well as through mapShown, so a value merely remembered by the
  // service would not pass.
  EXPECT_EQ(rig.stored("ShowMap"), 0);
  EXPECT_FALSE(services().options->mapShown());
  services().options->setMapShown(true);
  EXPECT_EQ(rig.stored("ShowMap"), 1);
}

}  // namespace
}  // namespace sc::test

// The autopilot finds its buttons and route by the game's names: each must
// name what the game registers, or the autopilot would silently stop playing.
#include <gtest/gtest.h>

#include "app/autopilot/AutopilotWords.hpp"
#include "platform/Reflection.hpp"

namespace sc {
namespace {

TEST(AutopilotWords, EveryWordNamesWhatTheGameRegisters) {
  EXPECT_EQ(unknownAutopilotWords(TypeRegistry::instance()), std::vector<std::string>{});
}

TEST(AutopilotWords, RenamedWordsAreEachNamed) {
  AutopilotWords words = kAutopilotWords;
  words.answer = "ReceiveCall";
  words.menuSteps[2] = "SelectTheShownCart";
  words.arrowField = "ArrowTarget";
  words.deliveryType = "TriggerDelivery";
  EXPECT_EQ(unknownAutopilotWords(TypeRegistry::instance(), words),
            (std::vector<std::string>{"operation ReceiveCall", "operation SelectTheShownCart",
                                      "type TriggerDelivery", "field PointCollection.ArrowTarget"}));
}

}  // namespace
}  // namespace sc

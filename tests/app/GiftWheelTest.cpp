// The gift wheel, through the real binary: after each spin the wheel rests
// with the paid prize's segment under the pointer, and the claim panel shows
// that prize.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/AnimationController.hpp"
#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

constexpr int kSegments = 7;
constexpr int kSpins = 6;
const char* const kWheel = "/Canvas/SpinPanel/GiftWheel";

std::string prize(int i) { return std::string(kWheel) + "/Prize" + std::to_string(i); }

// One spin in a fresh menu: the menu's gift button, the wheel's start button, then the wheel's state.
std::string spinScript() {
  std::string s =
      "load MainMenu\nrun 1\nstore TotalSP\ncall MainMenuScript.Spin\npress /Canvas/SpinPanel/StartGift\nrun "
      "5.5\n"
      "store TotalSP\nget MainMenuScript.SpinIndex\nget AnimationController@(" +
      std::string(kWheel) +
      ").phase\nget /Canvas/ClaimPanel/GiftPrize.text\nget (/Canvas/ClaimPanel).shown\n";
  for (int i = 0; i < kSegments; ++i)
    s += "get TextLabel@(" + prize(i) + ").text\nget UiRect@(" + prize(i) + ").offset\nget (" + prize(i) +
         ").rotation\n";
  return s;
}

// Degrees from a to b, folded into [0, 180].
float apart(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

TEST(GiftWheelTest, TheWheelStopsOnThePaidPrizeAndTheClaimPanelShowsIt) {
  TempDir data;
  std::string script;
  for (int k = 0; k < kSpins; ++k) script += spinScript();
  DriverResult r = runDriver(script + "quit\n", {data.path(), {"--scene", "none", "--seed", "7"}});
  ASSERT_TRUE(r.errors().empty()) << r.errors()[0].dump();
  auto coins = r.with("store");
  ASSERT_EQ(coins.size(), 2u * kSpins);
  std::set<int> seen;
  for (int k = 0; k < kSpins; ++k) {
    SCOPED_TRACE("spin " + std::to_string(k + 1));
    int index = r.get("MainMenuScript.SpinIndex", k).get<int>();
    seen.insert(index);
    float turned =
        std::fmod(r.get(std::string("AnimationController@(") + kWheel + ").phase", k).get<float>() *
                      AnimationController::kSpinDegreesPerSecond,
                  360.0f);
    // The wheel turns clockwise: a label drawn at angle a (counter-clockwise from the right) now stands at a
    // - turned.
    int under = -1;
    float best = 360;
    for (int i = 0; i < kSegments; ++i) {
      auto offset = r.get("UiRect@(" + prize(i) + ").offset", k);
      float at = std::atan2(offset[1].get<float>(), offset[0].get<float>()) * 180.0f / 3.14159265f;
      float d = apart(at - turned, 90);
      if (d < best) best = d, under = i;
      // Each label reads outward from the centre: turned by its place around the wheel.
      EXPECT_LT(apart(r.get("(" + prize(i) + ").rotation", k)[2].get<float>(), at - 90), 0.5f) << prize(i);
    }
    EXPECT_LT(best, 360.0f / kSegments / 4) << "the pointer stands near the middle of a segment";
    std::string label = r.get("TextLabel@(" + prize(under) + ").text", k).get<std::string>();
    int paid = coins[2 * k + 1]["value"].get<int>() - coins[2 * k]["value"].get<int>();
    EXPECT_EQ(paid, std::stoi(label)) << "segment " << under << " is under the pointer";
    EXPECT_EQ(r.get("/Canvas/ClaimPanel/GiftPrize.text", k), ": " + label);
    EXPECT_EQ(r.get("(/Canvas/ClaimPanel).shown", k), true);
  }
  EXPECT_GE(seen.size(), 3u) << "the spins reach several prizes";
}

}  // namespace
}  // namespace sc::test

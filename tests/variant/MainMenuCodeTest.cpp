// The variant's menu canvas through the driver with the real scene: set-up
// on a fresh install and after reloads, sound, play, the rating stars, the
// coin video, the cart list and the showroom.
#include <string>
#include <vector>

#include "variant/VariantRun.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

// The driver prints a colour as a JSON array of four components. nlohmann compares numbers by
// value, so these integers also match 1.0, but the match is exact and leaves no tolerance.
const json kWhite = json::array({1, 1, 1, 1});
// Only green and blue decide: white has 1 in both and fails on each. The array check comes first
// so that a value of another kind gives false instead of being indexed.
bool yellow(const json& c) { return c.is_array() && c[1].get<double>() < 0.93 && c[2].get<double>() < 0.02; }

class MainMenuCodeTest : public VariantRun {};

// No lines run before the load and the data folder is new, so every value read here comes from the
// game's own defaults. The script is a fixed head followed by three queries for each of the 20
// levels, put together by a lambda that is called on the spot.
TEST_F(MainMenuCodeTest, AFreshInstallOpensTheMenuWithEveryLevelOpenAndOnlyTheLastAnimated) {
  DriverResult r = play(R"(
store Music
store Carts0
store Levels
get MainMenuCode.Cartindex
get MainMenuCode.menuCanvas.shown
get MainMenuCode.gamePlayCanvas.shown
get audio.volume
get MainMenuCode.soundOn.shown
get MainMenuCode.soundOff_Gplay.active
get MainMenuCode.Levels.children.count
get MainMenuCode.MyCarts[4].active
get MainMenuCode.CartsDetails[4].active
get MainMenuCode.MyCarts[0].active
)" + [] {
    std::string s;
    // Each level adds its button state, its animator state and the active state of its first
    // child, which is the lock. The paths must be spelled exactly as in the checking loop below,
    // because results are looked up by path.
    for (int i = 0; i < 20; ++i) {
      std::string b = "get MainMenuCode.Levels.children[" + std::to_string(i) + "]";
      s += b + ".interactable\n" + b + ".AnimationController.enabled\n" + b + ".children[0].active\n";
    }
    return s;
  }());
  expectClean(r);
  // The values come in script order: Music 1, Carts0 1, Levels 19. The 19 is the index of the last
  // of the 20 levels, the same one whose animator is expected to run below.
  EXPECT_EQ(storedValues(r), (std::vector<int>{1, 1, 19}));
  EXPECT_EQ(r.eventCount("Version 14"), 1);
  EXPECT_EQ(r.get("MainMenuCode.Cartindex"), 4);
  EXPECT_EQ(r.get("MainMenuCode.menuCanvas.shown"), true);
  EXPECT_EQ(r.get("MainMenuCode.gamePlayCanvas.shown"), false);
  EXPECT_EQ(r.get("audio.volume"), 1);
  EXPECT_EQ(r.get("MainMenuCode.soundOn.shown"), true);
  EXPECT_EQ(r.get("MainMenuCode.soundOff_Gplay.active"), false);
  EXPECT_EQ(r.get("MainMenuCode.MyCarts[4].active"), true) << "the cart list shows cart 4 on the first frame";
  EXPECT_EQ(r.get("MainMenuCode.CartsDetails[4].active"), true);
  EXPECT_EQ(r.get("MainMenuCode.MyCarts[0].active"), false);
  // A different number of children ends the test here, since the loop below indexes exactly 20 and
  // would otherwise bury the cause under a row of follow-on failures.
  ASSERT_EQ(r.get("MainMenuCode.Levels.children.count"), 20);
  for (int i = 0; i < 20; ++i) {
    std::string b = "MainMenuCode.Levels.children[" + std::to_string(i) + "]";
    EXPECT_EQ(r.get(b + ".interactable"), true) << i;
    EXPECT_EQ(r.get(b + ".AnimationController.enabled"), i == 19) << i;
    EXPECT_EQ(r.get(b + ".children[0].active"), false) << "lock of " << i;
  }
}

// Music is stored as 0 before the scene loads, because the state under test is the one set up
// during start. Setting it in the main script would come after that set-up.
TEST_F(MainMenuCodeTest, MusicOffAtStartSilencesTheGameAndShowsBothSoundOffPictures) {
  DriverResult r = play(R"(
get audio.volume
get MainMenuCode.soundOff.shown
get MainMenuCode.soundOff_Gplay.active
get MainMenuCode.soundOn.shown
get MainMenuCode.soundOn_Gplay.active
press /MenuCanvas/SoundOff
get audio.volume
store Music
)",
                        "store Music 0");
  expectClean(r);
  // The volume is asked for twice, so the second argument picks the reading, counted from 0:
  // reading 0 is before the press and reading 1 after it.
  EXPECT_EQ(r.get("audio.volume", 0), 0);
  EXPECT_EQ(r.get("MainMenuCode.soundOff.shown"), true);
  EXPECT_EQ(r.get("MainMenuCode.soundOff_Gplay.active"), true);
  EXPECT_EQ(r.get("MainMenuCode.soundOn.shown"), false);
  EXPECT_EQ(r.get("MainMenuCode.soundOn_Gplay.active"), false);
  EXPECT_EQ(r.get("audio.volume", 1), 1) << "the sound-off picture switches the sound on";
  // The key is read back after the press, so this shows that switching the sound on also rewrites
  // the stored 0 as 1, not only the volume of the running game.
  EXPECT_EQ(storedValues(r), (std::vector<int>{1}));
}

// The two waits bracket the three-second mark: 2.95 s is just short of it and the further 0.1 s
// makes 3.05 s. A delay that drifts by more than 0.05 s either way fails one of the two readings.
TEST_F(MainMenuCodeTest, PlayShowsTheLoadingPanelForThreeSecondsBeforeTheGameplayCanvas) {
  DriverResult r = play(R"(
call MainMenuCode.SelectLevel 2
call MainMenuCode.Play
get MainMenuCode.LoadingPannel.shown
get MainMenuCode.levelPanal.active
run 2.95
get MainMenuCode.gamePlayCanvas.shown
run 0.1
get MainMenuCode.gamePlayCanvas.shown
get MainMenuCode.menuCanvas.shown
get MainMenuCode.CartChk
get ButtonCode.index
)");
  expectClean(r);
  EXPECT_EQ(r.get("MainMenuCode.LoadingPannel.shown"), true);
  EXPECT_EQ(r.get("MainMenuCode.levelPanal.active"), false);
  EXPECT_EQ(r.get("MainMenuCode.gamePlayCanvas.shown", 0), false) << "2.95 s after Play";
  EXPECT_EQ(r.get("MainMenuCode.gamePlayCanvas.shown", 1), true) << "3.05 s after Play";
  EXPECT_EQ(r.get("MainMenuCode.menuCanvas.shown"), false);
  EXPECT_EQ(r.get("MainMenuCode.CartChk"), 1);
  // The level passed to SelectLevel before Play has to arrive in ButtonCode, which is what the
  // gameplay side reads. The log line below is counted too, so a level announced twice would fail.
  EXPECT_EQ(r.get("ButtonCode.index"), 2);
  EXPECT_EQ(r.logCount("level no = 2"), 1);
}

// The waits add up to 0.48, 0.52, 2.52, 3.02, 3.52 and 4.02 s, each but the first just after a
// half-second step. Stars 0 to 4 light at 0.5 to 2.5 s, all go white at 3.0 s, and the next round
// lights star 0 at 3.5 s and star 1 at 4.0 s. StarUp 2 therefore comes when the animation's index
// stands at 2.
TEST_F(MainMenuCodeTest, TheStarsLightOneByOneEveryHalfSecondAndATouchStopsThemWhereTheyWere) {
  DriverResult r = play(R"(
call MainMenuCode.RateUs
run 0.48
get MainMenuCode.Stars[0].color
run 0.04
get MainMenuCode.Stars[0].color
get MainMenuCode.Stars[1].color
run 2.0
get MainMenuCode.Stars[4].color
get MainMenuCode.Stars[3].color
run 0.5
get MainMenuCode.Stars[0].color
get MainMenuCode.Stars[4].color
run 0.5
get MainMenuCode.Stars[0].color
get MainMenuCode.Stars[1].color
run 0.5
call MainMenuCode.StarUp 2
get MainMenuCode.index
run 2
get MainMenuCode.Stars[2].color
get MainMenuCode.Stars[3].color
call MainMenuCode.RateUs
run 0.52
get MainMenuCode.Stars[2].color
get MainMenuCode.Stars[0].color
call MainMenuCode.CrossRateUs
get MainMenuCode.index
call MainMenuCode.RateUsDown
store RateUs
get MainMenuCode.Ratebutton.interactable
get MainMenuCode.RateUsText.color
)");
  expectClean(r);
  // Star 0 is read five times in the script, so the numbers 0 to 4 in these checks follow the
  // order of its get lines. Adding a reading in the script shifts all later ones.
  EXPECT_EQ(r.get("MainMenuCode.Stars[0].color", 0), kWhite) << "0.48 s";
  EXPECT_TRUE(yellow(r.get("MainMenuCode.Stars[0].color", 1))) << "0.52 s";
  EXPECT_EQ(r.get("MainMenuCode.Stars[1].color", 0), kWhite) << "0.52 s";
  EXPECT_TRUE(yellow(r.get("MainMenuCode.Stars[4].color", 0))) << "2.52 s: all five";
  EXPECT_TRUE(yellow(r.get("MainMenuCode.Stars[3].color", 0)));
  EXPECT_EQ(r.get("MainMenuCode.Stars[0].color", 2), kWhite) << "3.02 s: all white";
  EXPECT_EQ(r.get("MainMenuCode.Stars[4].color", 1), kWhite);
  EXPECT_TRUE(yellow(r.get("MainMenuCode.Stars[0].color", 3))) << "3.52 s: again from star 0";
  EXPECT_EQ(r.get("MainMenuCode.Stars[1].color", 1), kWhite);
  EXPECT_EQ(r.get("MainMenuCode.index", 0), 2) << "StarUp keeps the animation's place";
  // Two seconds passed since the touch, time for four more steps. Star 3 staying white is what
  // proves that the animation stopped, as it would have been lit by the second of them.
  EXPECT_TRUE(yellow(r.get("MainMenuCode.Stars[2].color", 0))) << "stars 0-2 stay lit, the animation stopped";
  EXPECT_EQ(r.get("MainMenuCode.Stars[3].color", 1), kWhite);
  EXPECT_TRUE(yellow(r.get("MainMenuCode.Stars[2].color", 1))) << "RateUs resumes at index 2";
  // Star 0 was lit by the touch before RateUs was called again. It is white now because the call
  // clears the row but keeps the index, so the first step after it lights star 2 alone.
  EXPECT_EQ(r.get("MainMenuCode.Stars[0].color", 4), kWhite) << "RateUs turned every star white first";
  EXPECT_EQ(r.get("MainMenuCode.index", 1), 0) << "CrossRateUs";
  // The one store line comes after RateUsDown, so this 1 is the mark that the game has been rated.
  // The next test starts from the same mark.
  EXPECT_EQ(storedValues(r), (std::vector<int>{1}));
  EXPECT_EQ(r.get("MainMenuCode.Ratebutton.interactable"), false);
  const json red = r.get("MainMenuCode.RateUsText.color");
  EXPECT_EQ(red[0], 1);
  EXPECT_EQ(red[1], 0);
  // The alpha is 100 of 255, about 0.392, which has no exact floating-point form, hence the
  // tolerance. Red and green are whole numbers and can be compared directly.
  EXPECT_NEAR(red[3].get<double>(), 100.0 / 255, 1e-6);
}

// The rating mark is stored before the load, so the button must be dimmed by the set-up and not by
// a call in this run. The one-second wait would cover two half-second star steps if the animation
// still ran.
TEST_F(MainMenuCodeTest, AfterRatingTheRateButtonStaysDimSaysWhyAndTheStarsNoLongerMove) {
  DriverResult r = play(R"(
get MainMenuCode.Ratebutton.interactable
call MainMenuCode.RateUs
run 1
get MainMenuCode.Stars[0].color
press /MenuCanvas/MainPanel/RateButton
frames 1
)",
                        "store RateUs 1");
  expectClean(r);
  EXPECT_EQ(r.get("MainMenuCode.Ratebutton.interactable"), false);
  EXPECT_EQ(r.get("MainMenuCode.Stars[0].color"), kWhite);
  // Pressed, the dimmed button says why.
  ASSERT_EQ(r.with("notice").size(), 1u);
  EXPECT_EQ(r.with("notice")[0]["notice"], "You have rated Santa Cart: thank you");
}

// Two requests are compared: the first video finishes and the second is skipped. Each needs its
// own "ready" line, since the script makes a new ad available before every showing. The last part
// follows the spin button through leaving and re-entering the main panel.
TEST_F(MainMenuCodeTest,
       TheCoinVideoPaysOneHundredOncePerFinishedVideoAndTheSpinButtonHidesWithTheMainPanel) {
  DriverResult r = play(R"(
call MainMenuCode.SPVideo100
call MainMenuCode.SPVideo100
store TotalSP
ads rewardedVideo ready
press /MenuCanvas/FreeCoins
ads finish finished
frames 1
store TotalSP
get MainMenuCode.ClamPanal.shown
get MainMenuCode.RewardVideo
ads rewardedVideo ready
call MainMenuCode.CPRewardVideo
call RewardedAdsScript.ShowRewardedVideo 1
ads finish skipped
store TotalSP
get MainMenuCode.SCTotalText.text
press /MenuCanvas/ClaimPanel/Ok
press /MenuCanvas/MainPanel/PlayButton
get MainMenuCode.Spinbtn.active
frames 3
get MainMenuCode.Spinbtn.active
press /MenuCanvas/GaragePanel/Back
get MainMenuCode.Spinbtn.active
)");
  expectClean(r);
  // The first reading follows the two SPVideo100 calls, the second the finished video, which adds
  // 100, and the third the skipped video, which adds nothing.
  EXPECT_EQ(storedValues(r), (std::vector<int>{200, 300, 300}));
  EXPECT_EQ(r.get("MainMenuCode.ClamPanal.shown"), true);
  EXPECT_EQ(r.get("MainMenuCode.RewardVideo"), 0) << "the request is used up";
  EXPECT_EQ(r.get("MainMenuCode.SCTotalText.text"), "300");
  // Read straight after the press the button is still active, and it is gone three frames later,
  // so hiding it is left to a later frame. After Back it is active at the first reading, without a
  // frames line between.
  EXPECT_EQ(r.get("MainMenuCode.Spinbtn.active", 0), true);
  EXPECT_EQ(r.get("MainMenuCode.Spinbtn.active", 1), false) << "main panel hidden: spin button hidden";
  EXPECT_EQ(r.get("MainMenuCode.Spinbtn.active", 2), true) << "back on the main panel";
}

// This build's privacy page is a placeholder: the policy is read in the game instead, and the
// store links, whose addresses are placeholders too, are dimmed and say so.
TEST_F(MainMenuCodeTest, PrivacyShowsThePolicyInTheGameAndThePlaceholderLinksAreNotOffered) {
  DriverResult r = play(R"(
get (/MenuCanvas/PrivacyPanel).shown
press /MenuCanvas/MainPanel/PrivacyButton
get (/MenuCanvas/PrivacyPanel).shown
get (/MenuCanvas/MainPanel).shown
press /MenuCanvas/PrivacyPanel/Close
get (/MenuCanvas/PrivacyPanel).shown
get (/MenuCanvas/MainPanel).shown
press /MenuCanvas/MainPanel/MoreButton
get (/MenuCanvas/MainPanel/MoreButton).interactable
get (/MenuCanvas/MainPanel/PrivacyButton).interactable
frames 1
)");
  expectClean(r);
  // The panel is read three times: before the press, after PRIVACY and after Close. The main panel
  // is read only after the last two, so its reading 0 belongs to reading 1 of the privacy panel.
  EXPECT_EQ(r.get("(/MenuCanvas/PrivacyPanel).shown", 0), false);
  EXPECT_EQ(r.get("(/MenuCanvas/PrivacyPanel).shown", 1), true) << "PRIVACY acts";
  EXPECT_EQ(r.get("(/MenuCanvas/MainPanel).shown", 0), false) << "in the main panel's place";
  EXPECT_EQ(r.get("(/MenuCanvas/PrivacyPanel).shown", 2), false);
  EXPECT_EQ(r.get("(/MenuCanvas/MainPanel).shown", 1), true);
  EXPECT_TRUE(r.with("url").empty()) << "no placeholder page is opened";
  EXPECT_EQ(r.get("(/MenuCanvas/MainPanel/MoreButton).interactable"), false);
  EXPECT_EQ(r.get("(/MenuCanvas/MainPanel/PrivacyButton).interactable"), true);
  auto notices = r.with("notice");
  // Exactly one notice is expected, the one from the MORE button. The privacy button acts and must
  // not add a second.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["notice"], "Not available in this version");
}

// The list has carts 0 to 6. Next from 6 gives 0, previous from 0 gives 6, and StartCartSet goes
// to 0 again. CartSelect is read right after each call, before any frames line, while the pictures
// are read one frame later because the list is redrawn then.
TEST_F(MainMenuCodeTest, TheCartListWrapsBothWaysAndStoresTheChoice) {
  DriverResult r = play(R"(
set MainMenuCode.Cartindex 6
call MainMenuCode.NextCart
store CartSelect
frames 1
get MainMenuCode.MyCarts[0].active
get MainMenuCode.MyCarts[6].active
get MainMenuCode.CartsDetails[0].active
call MainMenuCode.PreviousCart
store CartSelect
frames 1
get MainMenuCode.MyCarts[6].active
get MainMenuCode.NextButton
call MainMenuCode.StartCartSet
store CartSelect
get MainMenuCode.Spinbtn.active
frames 1
get MainMenuCode.MyCarts[0].active
)");
  expectClean(r);
  EXPECT_EQ(storedValues(r), (std::vector<int>{0, 6, 0}));
  EXPECT_EQ(r.get("MainMenuCode.MyCarts[0].active", 0), true);
  EXPECT_EQ(r.get("MainMenuCode.MyCarts[6].active", 0), false);
  EXPECT_EQ(r.get("MainMenuCode.CartsDetails[0].active"), true);
  EXPECT_EQ(r.get("MainMenuCode.MyCarts[6].active", 1), true) << "previous from cart 0 is the last cart";
  // The flag is read after the frame that redraws the list, so false means that the frame has
  // consumed it and the list is not redrawn again on the next one.
  EXPECT_EQ(r.get("MainMenuCode.NextButton"), false) << "redrawn once";
  EXPECT_EQ(r.get("MainMenuCode.Spinbtn.active"), false);
  EXPECT_EQ(r.get("MainMenuCode.MyCarts[0].active", 1), true);
}

// One press of a showroom arrow. A cart at rest stands at x = 205; the forward arrow brings carts
// in from 245 and sends them out to 160, and the backward arrow does the reverse.
struct Slide {
  const char* name;
  int from;  // Cartindex before the press
  bool forward;
  int arriving, leaving;
  double enterX, exitX;  // where the arriving cart enters and the leaving one goes
};

class ShowroomSlide : public VariantRun, public ::testing::WithParamInterface<Slide> {};

// The script sets the starting index and switches the leaving cart on by hand, because setting the
// index alone does not make the showroom display that cart. Positions are then read at once, after
// 0.6 s with both carts under way, and after 2.6 s when the slide is over.
TEST_P(ShowroomSlide, BringsTheCartInFromTheSideAndGivesTheArrowsBackOnArrival) {
  const Slide s = GetParam();
  const std::string in = "MainMenuCode.Carts.children[" + std::to_string(s.arriving) + "]";
  const std::string out = "MainMenuCode.Carts.children[" + std::to_string(s.leaving) + "]";
  DriverResult r =
      play("set MainMenuCode.Cartindex " + std::to_string(s.from) + "\nset " + out +
           ".active true\ncall MainMenuCode.Next " + (s.forward ? "true" : "false") + "\nget " + in +
           ".position\nget MainMenuCode.nextBtn.interactable\nget MainMenuCode.BackBtn.interactable\n"
           "get MainMenuCode.Cartindex\nget MainMenuCode.CartPriceText.text\nrun 0.6\nget " +
           out + ".position\nget " + out + ".active\nrun 2\nget " + in + ".position\nget " + out +
           ".active\nget MainMenuCode.nextBtn.interactable\nget MainMenuCode.BackBtn.interactable\n");
  expectClean(r);
  EXPECT_EQ(r.get("MainMenuCode.Cartindex"), s.arriving);
  const json entered = r.get(in + ".position", 0);
  // This reading is taken with no time between it and the call, so it shows the place where the
  // cart is put before it starts to move.
  EXPECT_NEAR(entered[0].get<double>(), s.enterX, 1e-3);
  EXPECT_NEAR(entered[1].get<double>(), 0.4, 1e-4);
  EXPECT_NEAR(entered[2].get<double>(), -14.3, 1e-4);
  // Both arrows are locked while the carts move, so a second press cannot start another slide on
  // top of this one. The matching readings at the end expect both to be free again.
  EXPECT_EQ(r.get("MainMenuCode.nextBtn.interactable", 0), false);
  EXPECT_EQ(r.get("MainMenuCode.BackBtn.interactable", 0), false);
  const double leavingX = r.get(out + ".position", 0)[0].get<double>();
  // The distance left must be smaller than from the resting place: under 45 when going to 160 and
  // under 40 when going to 245. The exact place at 0.6 s is left open.
  EXPECT_LT(std::abs(leavingX - s.exitX), std::abs(205 - s.exitX)) << "the old cart moves toward " << s.exitX;
  EXPECT_EQ(r.get(out + ".active", 0), true) << "still sliding out";
  // The arriving cart only has to be within one unit of its resting place, so the test does not
  // depend on how the slide ends.
  EXPECT_LT(std::abs(r.get(in + ".position", 1)[0].get<double>() - 205), 1.0);
  EXPECT_EQ(r.get(out + ".active", 1), false) << "hidden once the new cart arrived";
  EXPECT_EQ(r.get("MainMenuCode.nextBtn.interactable", 1), true);
  EXPECT_EQ(r.get("MainMenuCode.BackBtn.interactable", 1), true);
}

// The first two cases cover the wrap at each end of the seven carts, 6 to 0 and 0 to 6, and the
// third a step in the middle. The name also becomes part of the test name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Both, ShowroomSlide,
                         ::testing::Values(Slide{"ForwardFromTheLast", 6, true, 0, 6, 245, 160},
                                           Slide{"BackwardFromTheFirst", 0, false, 6, 0, 160.3, 245},
                                           Slide{"Forward", 2, true, 3, 2, 245, 160}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuCodeTest, TheSlidersFollowTheCartIndexAndOnlyMarkedCartsSayFree) {
  std::string script = "set MainMenuCode.CartPriceText.text LOCKED\n";
  for (int i = 0; i < 7; ++i) {
    // Next moves to the following cart, so the index is set one lower than the cart wanted. For
    // cart 0 that is 6, which goes round the end of the list.
    script += "set MainMenuCode.Cartindex " + std::to_string(i == 0 ? 6 : i - 1) +
              "\ncall MainMenuCode.Next true\n";
    script +=
        "get MainMenuCode.Acccleration.value\nget MainMenuCode.Speed.value\nget "
        "MainMenuCode.Handling.value\n";
    // The wait lets each slide finish before the next pass calls Next again.
    script += "get MainMenuCode.CartPriceText.text\nrun 3\n";
  }
  DriverResult r = play(script);
  expectClean(r);
  for (int i = 0; i < 7; ++i) {
    // The sliders grow with the cart number counted from 1. Cart 0 gives 0.1, 0.15 and 0.2, and
    // cart 6 gives 0.7, 1.05 and 1.4, so values above 1 are expected to be kept.
    const double c = i + 1;
    EXPECT_NEAR(r.get("MainMenuCode.Acccleration.value", i).get<double>(), 0.1 * c, 1e-5) << i;
    EXPECT_NEAR(r.get("MainMenuCode.Speed.value", i).get<double>(), 0.15 * c, 1e-5) << i;
    EXPECT_NEAR(r.get("MainMenuCode.Handling.value", i).get<double>(), 0.2 * c, 1e-5) << i;
    // Only "Carts0" is marked: cart 0 turns the label to FREE, and the others leave it so.
    EXPECT_EQ(r.get("MainMenuCode.CartPriceText.text", i), "FREE") << i;
  }
}

// Next from 2 leads to cart 3, which has no mark. The label and the select button are given known
// values first, so that a call which leaves them alone can be told from one that happens to write
// the same thing.
TEST_F(MainMenuCodeTest, ACartWithoutAMarkLeavesTheLabelAsItWas) {
  DriverResult r = play(R"(
set MainMenuCode.CartPriceText.text LOCKED
set MainMenuCode.SelectCart.active false
set MainMenuCode.Cartindex 2
call MainMenuCode.Next true
get MainMenuCode.CartPriceText.text
get MainMenuCode.SelectCart.active
run 3
call MainMenuCode.PoPPOP1
get MainMenuCode.SelectCart.active
)");
  expectClean(r);
  EXPECT_EQ(r.get("MainMenuCode.CartPriceText.text"), "LOCKED");
  EXPECT_EQ(r.get("MainMenuCode.SelectCart.active", 0), false);
  EXPECT_EQ(r.get("MainMenuCode.SelectCart.active", 1), true);
}

// The index starts at 5 and the spin button hidden, so both must be changed by the call itself.
// The list and the showroom end on different carts here: the index is 0 while showroom child 2 is
// the one displayed.
TEST_F(MainMenuCodeTest, LeavingTheCartListGoesBackToCartZeroWhileTheShowroomShowsItsThirdCart) {
  DriverResult r = play(R"(
set MainMenuCode.Cartindex 5
set MainMenuCode.Spinbtn.active false
call MainMenuCode.RESettCartSet
get MainMenuCode.Cartindex
get MainMenuCode.Spinbtn.active
get MainMenuCode.Carts.children[2].active
get MainMenuCode.Carts.children[0].active
get MainMenuCode.Carts.children[4].active
store CartSelect
)");
  expectClean(r);
  EXPECT_EQ(r.get("MainMenuCode.Cartindex"), 0);
  EXPECT_EQ(r.get("MainMenuCode.Spinbtn.active"), true);
  EXPECT_EQ(r.get("MainMenuCode.Carts.children[2].active"), true);
  EXPECT_EQ(r.get("MainMenuCode.Carts.children[0].active"), false);
  EXPECT_EQ(r.get("MainMenuCode.Carts.children[4].active"), false);
  EXPECT_EQ(storedValues(r), (std::vector<int>{0})) << "not written";
}

// The restart reloads the scene, so what is read afterwards has gone through set-up a second time.
// The cart comes back through the stored CartSelect, and level 3 must still be selected.
TEST_F(MainMenuCodeTest, ARestartWithCartOneStartsPlayAtOnceOnTheGameplayCanvas) {
  DriverResult r = play(R"(
store CartSelect 1
set MainMenuCode.Cartindex 1
call MainMenuCode.SelectLevel 3
call MainMenuCode.Play
run 3.1
call ButtonCode.Restart
frames 2
get MainMenuCode.DefultCarts
get MainMenuCode.Cartindex
get MainMenuCode.gamePlayCanvas.shown
get MainMenuCode.menuCanvas.shown
get MainMenuCode.loodingTime
get MainMenuCode.Carts.children[0].active
get MainMenuCode.Carts.children[4].active
get MainMenuCode.MyCarts[1].active
get ButtonCode.index
)");
  expectClean(r);
  // The event is sent once per set-up, so two of them show that the restart did load the scene
  // again.
  EXPECT_EQ(r.eventCount("Version 14"), 2);
  EXPECT_EQ(r.get("MainMenuCode.DefultCarts"), 1);
  EXPECT_EQ(r.get("MainMenuCode.Cartindex"), 1) << "from \"CartSelect\"";
  EXPECT_EQ(r.get("MainMenuCode.gamePlayCanvas.shown"), true);
  EXPECT_EQ(r.get("MainMenuCode.menuCanvas.shown"), false);
  // The loading wait is cut from about 3 s to 0.02 s, which is why two frames after the restart
  // are enough to find the gameplay canvas shown.
  EXPECT_NEAR(r.get("MainMenuCode.loodingTime").get<double>(), 0.02, 1e-6);
  EXPECT_EQ(r.get("MainMenuCode.Carts.children[0].active"), true) << "the last marked showroom cart";
  EXPECT_EQ(r.get("MainMenuCode.Carts.children[4].active"), false);
  EXPECT_EQ(r.get("MainMenuCode.MyCarts[1].active"), true);
  EXPECT_EQ(r.get("ButtonCode.index"), 3);
}

// The cart list ends at 6, so 99 would index past it. The value is stored before the first load
// but the index is checked after a restart, the path on which the stored choice is taken up.
TEST_F(MainMenuCodeTest, AStoredCartChoiceOutsideTheListPicksCartZeroWithAWarning) {
  DriverResult r = play(R"(
call MainMenuCode.Play
run 3.1
call ButtonCode.Restart
frames 2
get MainMenuCode.Cartindex
get MainMenuCode.MyCarts[0].active
)",
                        "store CartSelect 99");
  expectClean(r);
  EXPECT_EQ(r.get("MainMenuCode.Cartindex"), 0);
  EXPECT_EQ(r.get("MainMenuCode.MyCarts[0].active"), true);
  // The log is searched for the key and its value only, so the rest of the warning's wording is
  // free to change.
  bool warned = false;
  for (auto& l : r.with("log"))
    if (l["log"].get<std::string>().find("CartSelect = 99") != std::string::npos) warned = true;
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace sc::test

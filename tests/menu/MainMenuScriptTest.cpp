// The campaign menu on the real menu scene: level buttons, continue, modes,
// the level load, the garage, the gift spin, coin gifts, rating, sound,
// links and exit.
#include "menu/MainMenuScript.hpp"

#include <gtest/gtest.h>

#include "platform/AnimationController.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/Slider.hpp"
#include "platform/TextLabel.hpp"
#include "support/GameRig.hpp"
#include "world/LerpCameraOnStart.hpp"

namespace sc::test {

/// Writes "shown NAME" to the log when its object becomes shown.
class ShownProbe : public Component {
  // The probe reacts just to being shown, so adding it to an object leaves the scene's own
  // behaviour alone and turns a change of visibility into an ordered log entry.
  SC_COMPONENT(ShownProbe)
 public:
  // The line lands in the same log as the menu's own messages, so one comparison of the log checks
  // both that the object appeared and what was logged before it.
  void onActivate() override { sc::log().line("shown " + object()->name()); }
};
// Registration lets scene JSON name this component by its type, which is how the delivery test
// attaches it to the loading panel.
SC_REGISTER(ShownProbe) {}

namespace {

// These are prefixes: a level number from 1 to 20 is appended to reach a button. The first belongs
// to the delivery mode (Mode 1), the second to parking (Mode 2).
const std::string kLevels = "/Canvas/LevelSelectionPanel/Levels/Level";
const std::string kLevels2 = "/Canvas/LevelSelectionPanel2/Levels/Level";

// Tests here set stored values first, load the menu, then press buttons and read back the store,
// the scene and the log. Stored values and static fields outlive a reload, while the scene objects
// are built anew from the document.
class MenuTest : public GameRigTest {
 protected:
  MenuTest() {
    // Both fields are static, so they survive scene loads and would carry over between tests in
    // one process. A SpinTurn left at 1 by a gift test would make the next test find its gift
    // button disabled.
    MainMenuScript::SpinTurn = 0;
    MainMenuScript::RewardedVideo = 0;
  }
  // The frame after the load lets the menu's set-up run before the test looks at anything.
  // Progress must be stored before this call, because set-up reads it to decide which level
  // buttons open.
  void loadMenu(const nlohmann::json& doc = sceneDoc("MainMenu")) {
    loadText(doc.dump(), "MainMenu");
    frames(1);
  }
  // The result of the lookup is dereferenced unchecked, so a menu scene must be loaded. Ask again
  // after loadMenu() instead of keeping the reference, since a reload replaces the object.
  MainMenuScript& menu() { return *find<MainMenuScript>("/MenuController"); }
  // A missing button is reported with its path and gives false, not a null dereference. Callers
  // wrap the call in ASSERT_TRUE, so a press that does not take effect ends the test there.
  bool click(const std::string& path) {
    auto* b = find<PushButton>(path);
    EXPECT_NE(b, nullptr) << path;
    return b && b->click();
  }
  bool shown(const std::string& path) { return object(path)->shown(); }
  std::string textOf(const std::string& path) { return find<TextLabel>(path)->text; }
  // Returns how many of the 20 buttons are usable, and on the way checks that each button agrees
  // with its lock: the Lock child must be hidden exactly when the button is interactable.
  int openButtons(const std::string& prefix) {
    int open = 0;
    for (int i = 1; i <= 20; ++i) {
      bool usable = find<PushButton>(prefix + std::to_string(i))->interactable;
      EXPECT_EQ(usable, !object(prefix + std::to_string(i) + "/Lock")->shownSelf()) << prefix << i;
      // Usable buttons form an unbroken run from level 1.
      if (usable) {
        // The post-increment compares the count before this button with its zero-based place. With
        // levels 1 to 6 open, level 6 compares 5 with 5; if 1 and 3 were open but not 2, level 3
        // would compare 1 with 2 and fail.
        EXPECT_EQ(open++, i - 1) << prefix << i;
      }
    }
    return open;
  }
  // Counts whole lines that match exactly; a line that merely contains the text does not count.
  int logCount(const std::string& line) {
    return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
  }
};

// The number of open buttons is the stored progress, raised to at least 0, plus one, and at most
// 20. Progress 5 opens levels 1 to 6, while 20 and 21 both give 20. INT32_MAX must also give 20,
// so the addition may not overflow.
TEST_F(MenuTest, LevelButtonsOpenUpToTheStoredProgressOfEachMode) {
  struct Case {
    int levels, levels2, open, open2;
  };
  // A negative stored progress reads as 0: the first button stays open.
  for (Case c : {Case{0, 0, 1, 1}, Case{5, 0, 6, 1}, Case{20, 0, 20, 1}, Case{21, 19, 20, 20},
                 Case{-1, -1, 1, 1}, Case{INT32_MIN, INT32_MAX, 1, 20}}) {
    setStored("Levels", c.levels);
    setStored("Levels2", c.levels2);
    loadMenu();
    EXPECT_EQ(openButtons(kLevels), c.open) << "Levels " << c.levels;
    EXPECT_EQ(openButtons(kLevels2), c.open2) << "Levels2 " << c.levels2;
    // The test stores no coins, so the counter has to read 0 whatever the level progress is.
    EXPECT_EQ(textOf("/Canvas/Coins/Text"), "0");
  }
}

TEST_F(MenuTest, ContinueStoresTheLevelAfterTheProgressAndWrapsAfterTwenty) {
  struct Case {
    int levelIndex, levels, expected;
  };
  // The next level is the progress plus one, with negative progress taken as 0: 7 gives 8 and -1
  // gives 1. The result is 1 when either the level index or the progress has reached 20, as in
  // {20, 5} and {12, 20}. A negative index does not matter: {INT32_MIN, 4} gives 5.
  const Case cases[] = {{3, 7, 8},  {20, 5, 1},        {12, 20, 1},       {0, 0, 1},         {25, 3, 1},
                        {0, -1, 1}, {3, INT32_MAX, 1}, {INT32_MIN, 4, 5}, {-1, INT32_MIN, 1}};
  for (int mode : {1, 2}) {
    const std::string index = mode == 1 ? "LevelIndex" : "LevelIndex2";
    const std::string progress = mode == 1 ? "Levels" : "Levels2";
    const std::string panel = mode == 1 ? "/Canvas/LevelSelectionPanel" : "/Canvas/LevelSelectionPanel2";
    for (const Case& c : cases) {
      setStored(index, c.levelIndex);
      setStored(progress, c.levels);
      // 7 is neither of the two values the mode buttons store, so a write of 1 or 2 by the
      // continue button would show up.
      setStored("Mode", 7);
      loadMenu();
      object(panel)->show();
      ASSERT_TRUE(click(panel + "/Continue"));
      EXPECT_EQ(stored(index), c.expected) << index << " " << c.levelIndex << " / " << c.levels;
      EXPECT_EQ(stored("Mode"), 7) << "continue does not choose the mode";
      EXPECT_TRUE(shown("/Canvas/LoadingPanel"));
    }
  }
  // The loops do not clear the log, so this single count covers the 18 presses of both modes.
  EXPECT_EQ(logCount("Normal Video is not ready!"), 0) << "continue never runs the interstitial hook";
}

TEST_F(MenuTest, ChoosingAModeResetsTheOtherModesLevel) {
  loadMenu();
  // Both indices start non-zero and different, so the checks can tell a reset index from an
  // untouched one.
  setStored("LevelIndex", 7);
  setStored("LevelIndex2", 9);
  object("/Canvas/ModeSelection")->show();
  ASSERT_TRUE(click("/Canvas/ModeSelection/Delivery"));
  EXPECT_EQ(stored("Mode"), 1);
  EXPECT_EQ(stored("LevelIndex2"), 0);
  EXPECT_EQ(stored("LevelIndex"), 7);
  EXPECT_TRUE(shown("/Canvas/LevelSelectionPanel"));
  EXPECT_FALSE(shown("/Canvas/ModeSelection"));

  // The delivery press has just set this to 0. Without a fresh value the last check could not show
  // that choosing parking leaves the parking index alone.
  setStored("LevelIndex2", 9);
  ASSERT_TRUE(click("/Canvas/LevelSelectionPanel/Back"));
  ASSERT_TRUE(click("/Canvas/ModeSelection/Parking"));
  EXPECT_EQ(stored("Mode"), 2);
  EXPECT_EQ(stored("LevelIndex"), 0);
  EXPECT_EQ(stored("LevelIndex2"), 9);
  EXPECT_TRUE(shown("/Canvas/LevelSelectionPanel2"));
}

TEST_F(MenuTest, DeliveryLevelButtonRunsTheHookThenShowsLoadingAndLoadsTwoSecondsLater) {
  auto doc = sceneDoc("MainMenu");
  // The probe has to go into the document before loading, because the scene is built from its
  // text.
  objectAt(doc, "/Canvas/LoadingPanel")["components"].push_back({{"type", "ShownProbe"}});
  setStored("Levels", 5);
  loadMenu(doc);
  object("/Canvas/LevelSelectionPanel")->show();
  // Dropping what set-up logged leaves just the lines of the press, which the exact comparison
  // below depends on.
  log.clear();
  const double pressed = rt.gameTime();
  ASSERT_TRUE(click(kLevels + "4"));
  ASSERT_EQ(log.lines, (std::vector<std::string>{"Normal Video is not ready!", "shown LoadingPanel"}));
  EXPECT_EQ(stored("LevelIndex"), 4);
  // 119 frames at 60 a second are about 1.98 s, just short of the two-second wait.
  frames(119);
  EXPECT_EQ(rt.current(), "MainMenu") << "no load before 2 s";
  // The load may take some frames after the wait, so the loop polls for up to 600 frames, about 10
  // s, and the elapsed time is checked afterwards. A load that does not come fails the test
  // instead of hanging it.
  for (int i = 0; i < 600 && rt.current() != "Scene_1"; ++i) frames(1);
  ASSERT_EQ(rt.current(), "Scene_1");
  EXPECT_GE(rt.gameTime() - pressed, 2.0);
}

TEST_F(MenuTest, ParkingLevelButtonShowsLoadingWithoutTheHook) {
  loadMenu();
  object("/Canvas/LevelSelectionPanel2")->show();
  log.clear();
  ASSERT_TRUE(click(kLevels2 + "1"));
  EXPECT_EQ(logCount("Normal Video is not ready!"), 0);
  EXPECT_EQ(stored("LevelIndex2"), 1);
  EXPECT_TRUE(shown("/Canvas/LoadingPanel"));
  // 110 frames are about 1.83 s, still inside the wait before the load.
  frames(110);
  EXPECT_EQ(rt.current(), "MainMenu");
  for (int i = 0; i < 600 && rt.current() != "Scene_1"; ++i) frames(1);
  EXPECT_EQ(rt.current(), "Scene_1");
}

struct CartRow {
  const char* name;
  float acceleration, speed, handling;
};
// The row number is the cart number used in the button, showroom and view names, so the order of
// rows matters. The columns after the name are acceleration, speed and handling.
const CartRow kCartTable[] = {
    {"MONSTER JEEP", 3, 3, 3.5f},          {"4 X 4 CARRIAGE", 4, 3.5f, 4.5f},
    {"VIXEN DEER CART", 4.5f, 4.5f, 5.5f}, {"TESLA HIGH SPEED", 5.5f, 5, 6.5f},
    {"SPENCER DEER CART", 6.5f, 6, 7.5f},  {"HUNTER WOLF CART", 7.5f, 7, 8.5f},
    {"FURIOUS BEER CART", 8.5f, 8, 9.5f},
};

TEST_F(MenuTest, EachCartButtonShowsOnlyItsCartWithItsNameAndStatsAndStoresIt) {
  loadMenu();
  ASSERT_TRUE(click("/Canvas/MenuPanel/PlayButton"));
  // This points at the camera's Target field, not at its present value, so dereferencing it after
  // each press gives the view chosen by that press.
  auto* target = &find<LerpCameraOnStart>("/MenuCamera")->Target;
  // Opening the garage already selects cart 0, so counting down from 6 makes the first press a
  // real change and has cart 0 reached from another cart.
  for (int n = 6; n >= 0; --n) {
    ASSERT_TRUE(click("/Canvas/CartSelectionPanel/Carts/Cart" + std::to_string(n)));
    const CartRow& row = kCartTable[n];
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(object("/Showroom/Carts/Cart" + std::to_string(i))->shownSelf(), i == n) << n << " " << i;
      EXPECT_EQ(object("/Canvas/CartSelectionPanel/Carts/Cart" + std::to_string(i) + "/Effect")->shownSelf(),
                i == n);
    }
    EXPECT_FALSE(object("/Showroom/Carts/MenuCart")->shownSelf());
    EXPECT_TRUE(shown("/Canvas/CartSelectionPanel/Select"));
    EXPECT_EQ(textOf("/Canvas/CartSelectionPanel/CartName"), row.name);
    EXPECT_FLOAT_EQ(find<Slider>("/Canvas/CartSelectionPanel/Acceleration")->value, row.acceleration);
    EXPECT_FLOAT_EQ(find<Slider>("/Canvas/CartSelectionPanel/Speed")->value, row.speed);
    EXPECT_FLOAT_EQ(find<Slider>("/Canvas/CartSelectionPanel/Handling")->value, row.handling);
    EXPECT_EQ(stored("CartNo"), n);
    // The choice lives in two places, the stored CartNo and the menu's own Cartindex, and a press
    // must set both.
    EXPECT_EQ(menu().Cartindex, n);
    EXPECT_EQ(*target, &object("/Showroom/Views/View" + std::to_string(n))->transform());
  }
}

TEST_F(MenuTest, GarageOpensOnCartZeroAndBackKeepsTheChoice) {
  // A stored choice other than 0 shows that opening the garage overwrites it and does not restore
  // it.
  setStored("CartNo", 5);
  loadMenu();
  auto* target = &find<LerpCameraOnStart>("/MenuCamera")->Target;
  EXPECT_EQ(*target, &object("/Showroom/Views/MenuView")->transform()) << "set-up aims at the menu view";
  ASSERT_TRUE(click("/Canvas/MenuPanel/PlayButton"));
  EXPECT_EQ(stored("CartNo"), 0);
  EXPECT_TRUE(object("/Showroom/Carts/Cart0")->shownSelf());

  ASSERT_TRUE(click("/Canvas/CartSelectionPanel/Carts/Cart3"));
  ASSERT_TRUE(click("/Canvas/CartSelectionPanel/Select"));
  EXPECT_TRUE(shown("/Canvas/ModeSelection"));
  ASSERT_TRUE(click("/Canvas/ModeSelection/Back"));
  EXPECT_TRUE(shown("/Canvas/CartSelectionPanel"));
  EXPECT_TRUE(object("/Showroom/Carts/Cart3")->shownSelf());
  EXPECT_EQ(stored("CartNo"), 3);

  ASSERT_TRUE(click("/Canvas/CartSelectionPanel/Back"));
  EXPECT_TRUE(shown("/Canvas/MenuPanel"));
  // Leaving the garage swaps the showroom back to the menu's cart and view but does not touch the
  // stored choice, which is why CartNo is still 3 below.
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(object("/Showroom/Carts/Cart" + std::to_string(i))->shownSelf());
  EXPECT_TRUE(object("/Showroom/Carts/MenuCart")->shownSelf());
  EXPECT_EQ(*target, &object("/Showroom/Views/MenuView")->transform());
  EXPECT_EQ(stored("CartNo"), 3);

  ASSERT_TRUE(click("/Canvas/MenuPanel/PlayButton"));
  EXPECT_EQ(stored("CartNo"), 0) << "every visit starts on cart 0";
}

// Called directly, the two methods move just Cartindex, through eight slots with wrap-around: 6,
// 7, 0, then back to 7 and 6. The shown cart, its name and CartNo stay at 6. The garage's arrow
// buttons behave differently: they show the cart they reach and skip slot 7.
TEST_F(MenuTest, NextAndPreviousStepThroughEverySlotWithoutChangingTheShownCart) {
  loadMenu();
  ASSERT_TRUE(click("/Canvas/MenuPanel/PlayButton"));
  ASSERT_TRUE(click("/Canvas/CartSelectionPanel/Carts/Cart6"));
  menu().NextCart();
  EXPECT_EQ(menu().Cartindex, 7);
  menu().NextCart();
  EXPECT_EQ(menu().Cartindex, 0);
  menu().PreviousCart();
  EXPECT_EQ(menu().Cartindex, 7);
  menu().PreviousCart();
  EXPECT_EQ(menu().Cartindex, 6);
  EXPECT_TRUE(object("/Showroom/Carts/Cart6")->shownSelf());
  EXPECT_EQ(textOf("/Canvas/CartSelectionPanel/CartName"), "FURIOUS BEER CART");
  EXPECT_EQ(stored("CartNo"), 6);
}

TEST_F(MenuTest, BackFromDeliveryLevelsGoesStraightToTheGarage) {
  loadMenu();
  // The panels are switched by hand to start from the level panel directly. Its Garage button
  // bypasses the mode selection, whereas its Back button returns there.
  object("/Canvas/MenuPanel")->hide();
  object("/Canvas/LevelSelectionPanel")->show();
  ASSERT_TRUE(click("/Canvas/LevelSelectionPanel/Garage"));
  EXPECT_TRUE(shown("/Canvas/CartSelectionPanel"));
  EXPECT_FALSE(shown("/Canvas/ModeSelection"));
  EXPECT_FALSE(shown("/Canvas/LevelSelectionPanel"));
}

TEST_F(MenuTest, GiftSpinPaysOncePerRunAfterFiveSeconds) {
  loadMenu();
  ASSERT_TRUE(click("/Canvas/MenuPanel/GiftButton")) << "set-up enables the gift button while unused";
  EXPECT_TRUE(shown("/Canvas/SpinPanel"));
  ASSERT_TRUE(click("/Canvas/SpinPanel/StartGift"));
  EXPECT_TRUE(find<AnimationController>("/Canvas/SpinPanel/GiftWheel")->enabled());
  EXPECT_FALSE(find<PushButton>("/Canvas/SpinPanel/StartGift")->interactable);
  // The prize index is already drawn when the press returns. The test reads it and does not assume
  // a value, then uses it to look up the expected coins after the wait.
  const int index = menu().SpinIndex;
  ASSERT_GE(index, 0);
  ASSERT_LT(index, 7);
  // 290 frames are about 4.83 s and the 15 more below make about 5.08 s, so the two checks bracket
  // the five-second mark.
  frames(290);
  EXPECT_FALSE(shown("/Canvas/ClaimPanel"));
  frames(15);
  EXPECT_TRUE(shown("/Canvas/ClaimPanel"));
  EXPECT_FALSE(find<AnimationController>("/Canvas/SpinPanel/GiftWheel")->enabled());
  // The position in this list is the SpinIndex, and 300 appears at both 3 and 6.
  const int coins[] = {50, 100, 200, 300, 500, 1000, 300};
  EXPECT_EQ(stored("TotalSP"), coins[index]);
  EXPECT_EQ(textOf("/Canvas/Coins/Text"), std::to_string(coins[index]));
  EXPECT_EQ(MainMenuScript::SpinTurn, 1);

  ASSERT_TRUE(click("/Canvas/ClaimPanel/Close"));
  EXPECT_FALSE(shown("/Canvas/ClaimPanel"));
  // Back from a level: the gift stays used for this run.
  loadMenu();
  // SpinTurn is static and still 1 after the reload, so set-up leaves the button disabled and its
  // animation off.
  EXPECT_FALSE(find<PushButton>("/Canvas/MenuPanel/GiftButton")->clickable());
  EXPECT_FALSE(find<AnimationController>("/Canvas/MenuPanel/GiftButton")->enabled());
}

TEST_F(MenuTest, GiftPrizeTableAndIndicesPastItPayNothing) {
  struct Case {
    int index;
    const char* text;
    int coins;
  };
  for (Case c : {Case{0, ": 50", 50}, Case{5, ": 1000", 1000}, Case{6, ": 300", 300}, Case{7, "", 0},
                 Case{9, "", 0}}) {
    // SpinAdd sets this to 1 on each pass. Unless it is cleared before the load, set-up would
    // disable the gift button itself and the last check would prove nothing about SpinAdd.
    MainMenuScript::SpinTurn = 0;
    setStored("TotalSP", 10);
    loadMenu();
    // Setting the index and calling SpinAdd directly skips the draw and the five-second wait, and
    // allows indices the draw does not give.
    menu().SpinIndex = c.index;
    menu().SpinAdd();
    EXPECT_EQ(textOf("/Canvas/ClaimPanel/GiftPrize"), c.text) << c.index;
    // Starting from 10 shows that the prize is added to the balance: index 5 gives 1010, index 7
    // leaves 10.
    EXPECT_EQ(stored("TotalSP"), 10 + c.coins) << c.index;
    EXPECT_EQ(MainMenuScript::SpinTurn, 1) << "the gift is used up whatever the index";
    EXPECT_FALSE(find<PushButton>("/Canvas/MenuPanel/GiftButton")->interactable);
  }
}

TEST_F(MenuTest, RewardVideoCreditIsHundredEachAndAdd50OnlyRefreshesTheText) {
  loadMenu();
  menu().GetReward100();
  menu().GetReward100();
  EXPECT_EQ(stored("TotalSP"), 200);
  EXPECT_EQ(textOf("/Canvas/Coins/Text"), "200");
  // This write goes past the menu, so the label still says 200 until Add50 refreshes it. Despite
  // its name, that method leaves the balance at 250.
  setStored("TotalSP", 250);
  menu().Add50();
  EXPECT_EQ(stored("TotalSP"), 250);
  EXPECT_EQ(textOf("/Canvas/Coins/Text"), "250");
}

TEST_F(MenuTest, StarsColourUpToTheTouchedOneAndSwitchTheAnswerPanel) {
  const Color lit{1, 235.0f / 255.0f, 4.0f / 255.0f, 1}, unlit{1, 1, 1, 1};
  struct Case {
    std::vector<int> touches;  // star numbers 1-5
    int litCount;
    bool high;
  };
  // The last touch decides. Touching 4 and then 1 must turn stars 2 to 4 back to white and replace
  // the high panel with the low one. Stars 4 and 5 lead to HighRating, 1 to 3 to LowRating.
  for (const Case& c :
       {Case{{2, 5}, 5, true}, Case{{4, 1}, 1, false}, Case{{3}, 3, false}, Case{{1, 4}, 4, true}}) {
    loadMenu();
    ASSERT_TRUE(click("/Canvas/MenuPanel/RateButton"));
    EXPECT_FALSE(shown("/Canvas/MenuPanel"));
    for (int star : c.touches) ASSERT_TRUE(click("/Canvas/RateUsPanel/Stars/Star" + std::to_string(star)));
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(find<Picture>("/Canvas/RateUsPanel/Stars/Star" + std::to_string(i))->color,
                i <= c.litCount ? lit : unlit)
          << "star " << i << " after " << c.touches.back();
    EXPECT_EQ(shown("/Canvas/RateUsPanel/HighRating"), c.high);
    EXPECT_EQ(shown("/Canvas/RateUsPanel/LowRating"), !c.high);
    ASSERT_TRUE(click("/Canvas/RateUsPanel/Back"));
    EXPECT_TRUE(shown("/Canvas/MenuPanel"));
    EXPECT_FALSE(shown("/Canvas/RateUsPanel"));
  }
}

TEST_F(MenuTest, SoundSwitchSetsTheRunsVolumeWhileControlsComeBackWithTheScene) {
  loadMenu();
  ASSERT_TRUE(click("/Canvas/MenuPanel/SoundOn"));
  EXPECT_EQ(audio.volume(), 0);
  EXPECT_TRUE(shown("/Canvas/MenuPanel/SoundOff"));
  EXPECT_FALSE(shown("/Canvas/MenuPanel/SoundOn"));
  // The volume belongs to the audio service and stays 0 across the reload, while the two buttons
  // return to the state written in the scene.
  loadMenu();
  EXPECT_EQ(audio.volume(), 0);
  EXPECT_TRUE(shown("/Canvas/MenuPanel/SoundOn"));
  EXPECT_FALSE(shown("/Canvas/MenuPanel/SoundOff"));
  // The reload left this button hidden, so it is shown by hand before being pressed.
  object("/Canvas/MenuPanel/SoundOff")->show();
  ASSERT_TRUE(click("/Canvas/MenuPanel/SoundOff"));
  EXPECT_EQ(audio.volume(), 1);
  EXPECT_TRUE(shown("/Canvas/MenuPanel/SoundOn"));
}

TEST_F(MenuTest, YesExitEndsTheProcessThroughJavaOnlyOnAndroid) {
  for (PlatformKind kind : {PlatformKind::Other, PlatformKind::Editor, PlatformKind::Android}) {
    app.kind = kind;
    // The app double outlives the reloads, so its record is emptied to make the comparison below
    // hold for this platform alone.
    app.quitCodes.clear();
    loadMenu();
    ASSERT_TRUE(click("/Canvas/MenuPanel/ExitButton"));
    EXPECT_TRUE(shown("/Canvas/ExitPanel"));
    EXPECT_FALSE(shown("/Canvas/MenuPanel"));
    ASSERT_TRUE(click("/Canvas/ExitPanel/Yes"));
    // The double records the exit code 0 and the test runs on, which is why the panel can still be
    // checked and No pressed after an Android exit.
    EXPECT_EQ(app.quitCodes, kind == PlatformKind::Android ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_TRUE(shown("/Canvas/ExitPanel"));
    ASSERT_TRUE(click("/Canvas/ExitPanel/No"));
    EXPECT_TRUE(shown("/Canvas/MenuPanel"));
    EXPECT_FALSE(shown("/Canvas/ExitPanel"));
  }
}

TEST_F(MenuTest, LinksOpenTheStorePagesOfThisAppTheMakerAndItsOtherApps) {
  loadMenu();
  ASSERT_TRUE(click("/Canvas/MenuPanel/MoreButton"));
  ASSERT_TRUE(click("/Canvas/MenuPanel/OtherApp2"));
  // Both panels are opened by hand, so the link is tested without touching a star first.
  object("/Canvas/RateUsPanel")->show();
  object("/Canvas/RateUsPanel/HighRating")->show();
  ASSERT_TRUE(click("/Canvas/RateUsPanel/HighRating/RateNow"));
  // Comparing the whole list checks the order of the three presses and that no press opened a
  // second page.
  EXPECT_EQ(app.opened, (std::vector<std::string>{"https://store.example.com/developer?id=Maker",
                                                  "market://details?id=com.santacart.sleighpark",
                                                  "market://details?id=com.santacart.game"}));
}

}  // namespace
}  // namespace sc::test

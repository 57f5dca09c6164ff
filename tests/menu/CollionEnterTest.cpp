// The daily spin wheel on the real menu scene: the seven-day sequence over
// local days, the counter, the countdown, the turning phases and landing.
#include "menu/CollionEnter.hpp"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "menu/MainMenuScript.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/PushButton.hpp"
#include "platform/TextLabel.hpp"
#include "platform/UiRect.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

// Plays the daily wheel on the menu scene under a clock the tests set, one scene load standing for
// one opening of the game. What carries over between openings is stored: CurrentDay, SpinDay and
// timetoSpin, plus the coins. A press pays the prize and starts the wheel, the wheel slows, turns
// back and creeps, and then the pointer is armed. A segment whose label matches the prize ends the
// spin. The tests deliver that segment's entry themselves, so they do not wait for it to come
// round.
const std::string kWheel = "/Canvas/MenuPanel/DailyReward";
// The button is a child of the tap hint, so it cannot be clicked while the hint is hidden, even if
// it is still interactable.
const std::string kButton = kWheel + "/TapHint/SpinButton";

class DailyWheelTest : public GameRigTest {
 protected:
  // SpinTurn is static and would carry over from one test to the next.
  DailyWheelTest() { MainMenuScript::SpinTurn = 0; }

  // The clock has to be set before the scene loads, because the wheel decides in its first run
  // whether a spin is due.
  void openOn(int year, int month, int day, int hour = 10, int minute = 0, int second = 0) {
    clock.set(LocalTime{year, month, day, hour, minute, second});
    loadText(sceneDoc("MainMenu").dump(), "MainMenu");
    frames(1);
  }
  CollionEnter& wheel() { return *find<CollionEnter>(kWheel + "/Pointer"); }
  std::string text(const std::string& path) { return find<TextLabel>(path)->text; }
  std::string counter() { return text(kWheel + "/DayCounter"); }
  bool due() { return find<PushButton>(kButton)->interactable; }
  bool hintShown() { return object(kWheel + "/TapHint")->shownSelf(); }
  bool armed() { return find<BoxVolume>(kWheel + "/Pointer")->enabled(); }
  bool press() { return find<PushButton>(kButton)->click(); }
  int logCount(const std::string& line) {
    return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
  }

  /// Runs frames until the pointer is armed; false when it never is.
  bool untilArmed() {
    // 2000 frames are about 33 s, far more than a spin needs; the bound turns a wheel that never
    // stops into a failed test instead of a hang.
    for (int i = 0; i < 2000; ++i) {
      if (armed() && wheel().SpinStopcheck) return true;
      frames(1);
    }
    return false;
  }
  /// The segment object whose label reads `label`.
  SceneObject* segment(const std::string& label) {
    // The sequence holds six different prizes and the wheel six segments, so each prize is found
    // on one segment.
    for (int i = 0; i < 6; ++i) {
      SceneObject* s = object(kWheel + "/Wheel/Segment" + std::to_string(i));
      if (s->child(0)->find<TextLabel>()->text == label) return s;
    }
    return nullptr;
  }
  /// A segment entering the pointer's trigger.
  bool enter(SceneObject* s) {
    return rt.deliverTrigger(object(kWheel + "/Pointer"), Contact{s->find<BoxVolume>(), s});
  }
  /// Presses spin and lets the wheel land on the prize's segment; the prize's coins.
  int spinAndLand() {
    const int before = stored("TotalSP");
    EXPECT_TRUE(press());
    EXPECT_FALSE(press()) << "the button is out of reach while the wheel turns";
    // Read before the wheel stops: the coins are paid at the press, and landing just reveals the
    // prize.
    const int paid = stored("TotalSP") - before;
    EXPECT_EQ(text("/Canvas/Coins/Text"), std::to_string(stored("TotalSP"))) << "credited at the press";
    EXPECT_TRUE(untilArmed());
    SceneObject* s = segment(text(kWheel + "/Prize"));
    EXPECT_NE(s, nullptr);
    // The null check keeps a missing label a plain failure instead of a crash inside enter.
    EXPECT_TRUE(s && enter(s));
    return paid;
  }
};

TEST_F(DailyWheelTest, SevenDaysPayTheSequenceThenTheEighthStartsANewCount) {
  const int prizes[] = {50, 100, 50, 200, 300, 500, 1000};
  int total = 0;
  for (int d = 0; d < 7; ++d) {
    openOn(2024, 3, 1 + d);
    ASSERT_TRUE(due()) << "day " << d + 1;
    EXPECT_TRUE(hintShown());
    EXPECT_EQ(counter(), std::to_string(d + 1) + " : DAY REWARD");
    int paid = spinAndLand();
    EXPECT_EQ(paid, prizes[d]) << "day " << d + 1;
    total += paid;
    // The position counts from 1 to 7: after the first day it is 2, and after the seventh it goes
    // back to 1.
    EXPECT_EQ(stored("timetoSpin"), d == 6 ? 1 : d + 2);
    EXPECT_TRUE(object("/Canvas/ClaimPanel")->shown());
    EXPECT_EQ(text("/Canvas/ClaimPanel/DailyPrize"), std::to_string(prizes[d]));
    EXPECT_FALSE(due());
    EXPECT_FALSE(wheel().ONCE);
    EXPECT_EQ(wheel().spinspeed, 0.0f);
    // The counter already shows the day to come, although today's spin has just been taken.
    EXPECT_EQ(counter(), std::to_string(d == 6 ? 1 : d + 2) + " : DAY REWARD");
  }
  EXPECT_EQ(stored("TotalSP"), total) << "every prize went to the coins";

  openOn(2024, 3, 8);
  const int today = static_cast<int>(LocalTime{2024, 3, 8}.dayNumber());
  EXPECT_EQ(counter(), "1 : DAY REWARD");
  // The counter is today minus SpinDay, so a new count stores yesterday as SpinDay and shows 1.
  EXPECT_EQ(stored("SpinDay"), today - 1);
  EXPECT_EQ(spinAndLand(), 50);
  EXPECT_EQ(counter(), "2 : DAY REWARD");
}

TEST_F(DailyWheelTest, SkippedDaysMoveTheCounterButNotTheSequence) {
  openOn(2024, 3, 1);
  spinAndLand();
  openOn(2024, 3, 2);
  EXPECT_EQ(spinAndLand(), 100);
  EXPECT_EQ(counter(), "3 : DAY REWARD");
  openOn(2024, 3, 5);
  // SpinDay is still 29 February, the day before the first spin, and 5 March lies five days after
  // it. The sequence has its own position in timetoSpin, which moves on with spins and not with
  // days, so it stands at 3.
  EXPECT_EQ(counter(), "5 : DAY REWARD") << "jumps by three after two skipped days";
  EXPECT_EQ(spinAndLand(), 50) << "third step of the sequence";
}

TEST_F(DailyWheelTest, NoSecondSpinOnTheSameDayAndTheCountdownRuns) {
  openOn(2024, 3, 1);
  spinAndLand();
  openOn(2024, 3, 1, 13, 45, 20);
  EXPECT_FALSE(due());
  EXPECT_FALSE(hintShown());
  EXPECT_EQ(counter(), "2 : DAY REWARD");
  frames(2);
  EXPECT_EQ(text(kWheel + "/Countdown"), "10:14:40");
}

// Opening the menu already stores today as CurrentDay, whether or not the spin is taken, and a
// second opening on that day finds nothing due.
TEST_F(DailyWheelTest, ASpinLeftUntakenIsNotOfferedAgainThatDay) {
  openOn(2024, 3, 1);
  ASSERT_TRUE(due());
  openOn(2024, 3, 1, 18);
  EXPECT_FALSE(due());
  EXPECT_FALSE(hintShown());
  EXPECT_EQ(stored("TotalSP"), 0);
  openOn(2024, 3, 2);
  EXPECT_TRUE(due());
}

TEST_F(DailyWheelTest, CountdownToLocalMidnightWithoutLeadingZeros) {
  struct Case {
    int h, m, s;
    const char* text;
    int hour, minute, second;
  };
  openOn(2024, 3, 1);
  spinAndLand();
  // The time left is 24:00:00 minus the clock: 13:45:20 leaves 10:14:40, and one second before
  // midnight reads 0:0:1.
  for (Case c : {Case{23, 59, 59, "0:0:1", 0, 0, 1}, Case{13, 45, 20, "10:14:40", 10, 14, 40}}) {
    // The clock moves without a new scene load, so the countdown has to read it while running.
    clock.set(LocalTime{2024, 3, 1, c.h, c.m, c.s});
    frames(2);
    EXPECT_EQ(text(kWheel + "/Countdown"), c.text);
    EXPECT_EQ(wheel().Hourcur, c.hour);
    EXPECT_EQ(wheel().Mintcur, c.minute);
    EXPECT_EQ(wheel().scecur, c.second);
  }
}

TEST_F(DailyWheelTest, FromFactorThreeTheWheelSlowsTurnsBackSpeedsUpAndCreeps) {
  openOn(2024, 3, 1);
  ASSERT_TRUE(press());
  CollionEnter& w = wheel();
  // The speed factor is set by hand so that the lengths of the phases can be counted from a known
  // start.
  w.spinspeed = 3;
  Transform& ring = object(kWheel + "/Wheel")->transform();
  auto angle = [&ring] {
    Quat q = ring.localRotation();
    // The wheel turns about z alone, so z and w of its rotation are the sine and cosine of half
    // the angle.
    return 2.0f * std::atan2(q.z, q.w) * kRadToDeg;
  };
  auto delta = [](float a, float b) {
    // Takes the short way round across the half turn: from 170 to -170 degrees gives 200 - 180 =
    // 20, not -340.
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return d;
  };
  int slowing = 0, speeding = 0;
  bool turnedBack = false;
  // SpinCheck ends the slowing phase, which includes the turning back, and SpinStopcheck ends the
  // speeding up. The limits of 1000 frames keep a phase that never ends from hanging the test.
  while (!w.SpinCheck && slowing < 1000) {
    float a = angle();
    frames(1);
    ++slowing;
    if (delta(a, angle()) < -0.1f) turnedBack = true;
    EXPECT_FALSE(armed());
  }
  while (!w.SpinStopcheck && speeding < 1000) {
    frames(1);
    ++speeding;
  }
  // 330 slowing frames (5.5 s) and 60 speeding-up frames (1 s), give or take one for rounding.
  EXPECT_NEAR(slowing, 331, 1);
  EXPECT_NEAR(speeding, 60, 1);
  EXPECT_TRUE(turnedBack);
  // The pointer's box is switched on one frame after SpinStopcheck is set, which is why untilArmed
  // asks for both.
  frames(1);
  EXPECT_TRUE(armed());
  float swept = 0;
  for (int i = 0; i < 60; ++i) {
    float a = angle();
    frames(1);
    swept += delta(a, angle());
  }
  EXPECT_NEAR(swept, 108.0f, 1.5f) << "creeps at 108 degrees per second";
}

TEST_F(DailyWheelTest, OnlyASegmentLabelledWithThePrizeStopsTheWheel) {
  openOn(2024, 3, 1);
  // Armed before any press: the starting prize text matches no label.
  ASSERT_TRUE(untilArmed());
  EXPECT_TRUE(enter(segment("50")));
  // ONCE stays true until the wheel has landed, so this entry was delivered but changed nothing.
  EXPECT_TRUE(wheel().ONCE);
  EXPECT_TRUE(due());

  ASSERT_TRUE(press());
  ASSERT_TRUE(untilArmed());
  const float speed = wheel().spinspeed;
  // The first day's prize is 50. The segment of 100 must leave the speed, the claim panel and the
  // due spin as they were.
  EXPECT_TRUE(enter(segment("100")));
  EXPECT_TRUE(wheel().ONCE);
  EXPECT_EQ(wheel().spinspeed, speed);
  EXPECT_TRUE(due());
  EXPECT_FALSE(object("/Canvas/ClaimPanel")->shown());
  EXPECT_FALSE(object(kWheel + "/Prize")->shownSelf());

  SceneObject* prize = segment("50");
  EXPECT_TRUE(enter(prize));
  EXPECT_FALSE(wheel().ONCE);
  EXPECT_TRUE(object(kWheel + "/Prize")->shownSelf());
  EXPECT_FALSE(prize->child(0)->shownSelf()) << "the landed label gives way to the prize text";
  EXPECT_FALSE(armed());
  EXPECT_FALSE(enter(prize)) << "the disarmed pointer reports nothing";
}

TEST_F(DailyWheelTest, DayNumbersCarryOnAcrossTheTurnOfAMonthAndOldDayOfMonthValues) {
  // A spin on 31 January and one on 1 February are consecutive days, because whole day numbers are
  // stored and not days of the month.
  openOn(2024, 1, 31);
  spinAndLand();
  openOn(2024, 2, 1);
  EXPECT_TRUE(due());
  EXPECT_EQ(counter(), "2 : DAY REWARD");
  EXPECT_EQ(spinAndLand(), 100);

  // Values stored as days of the month make a spin due and start a new count.
  setStored("CurrentDay", 15);
  setStored("SpinDay", 14);
  setStored("timetoSpin", 3);
  openOn(2024, 3, 20);
  EXPECT_TRUE(due());
  EXPECT_EQ(counter(), "1 : DAY REWARD");
  EXPECT_EQ(stored("SpinDay"), static_cast<int>(LocalTime{2024, 3, 20}.dayNumber()) - 1);
  EXPECT_EQ(stored("CurrentDay"), static_cast<int>(LocalTime{2024, 3, 20}.dayNumber()));
  // A new count does not reset the sequence: timetoSpin was 3, and the third step pays 50.
  EXPECT_EQ(spinAndLand(), 50);
}

TEST_F(DailyWheelTest, StoredValuesOutsideTheirRangeReadAsTheStartOfTheSequence) {
  openOn(2024, 3, 1);  // seeds the keys
  for (int32_t position : {0, 8, -1, INT32_MIN, INT32_MAX}) {
    setStored("timetoSpin", position);
    setStored("CurrentDay", 0);  // a spin is due again
    // The smallest integer is the hard case for the counter, since today minus this value does not
    // fit into 32 bits.
    setStored("SpinDay", INT32_MIN);
    openOn(2024, 3, 1);
    EXPECT_EQ(counter(), "1 : DAY REWARD") << "SpinDay far in the past starts a new count";
    EXPECT_EQ(spinAndLand(), 50) << "timetoSpin " << position;
    // The bad position was read as 1 and then moved on by the spin, so the stored value is in
    // range again.
    EXPECT_EQ(stored("timetoSpin"), 2);
    EXPECT_EQ(logCount("timetoSpin = " + std::to_string(position) + " is outside 1...7, read as 1"), 1);
  }
  setStored("SpinDay", INT32_MAX);  // a reference day in the future: the counter shows 1
  openOn(2024, 3, 2);
  EXPECT_EQ(counter(), "1 : DAY REWARD");
}

TEST_F(DailyWheelTest, ASpinTakenUnderAClockYearsAheadComesBackOnceTheClockIsRight) {
  openOn(2099, 6, 1);
  EXPECT_EQ(spinAndLand(), 50);
  // Set back by one day: no spin, as on any clock put back a little.
  openOn(2099, 5, 31);
  // The stored day is exactly tomorrow here, which counts as a clock put back a little: no spin
  // and no warning.
  EXPECT_FALSE(due());
  EXPECT_TRUE(log.warnings.empty());

  openOn(2027, 3, 10);
  EXPECT_TRUE(due()) << "a stored day later than tomorrow was a wrong clock";
  EXPECT_EQ(counter(), "1 : DAY REWARD") << "a new count starts today";
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("CurrentDay = " + std::to_string(LocalTime{2099, 6, 1}.dayNumber())),
            std::string::npos)
      << log.warnings[0];
  // The spin under the wrong clock took the first step, so this one pays the second, 100.
  EXPECT_EQ(spinAndLand(), 100) << "the sequence goes on where it was";
  openOn(2027, 3, 10);
  EXPECT_FALSE(due()) << "one spin a day, as before";
  openOn(2028, 1, 2);
  EXPECT_TRUE(due());
  // The stored days were put right by the 2027 opening, so a later ordinary day adds no second
  // warning.
  EXPECT_EQ(log.warnings.size(), 1u);
}

TEST_F(DailyWheelTest, FirstRunEverSeedsTheKeys) {
  openOn(2024, 12, 24);
  const int today = static_cast<int>(LocalTime{2024, 12, 24}.dayNumber());
  EXPECT_EQ(stored("timetoSpin"), 1);
  EXPECT_EQ(stored("CurrentDay"), today);
  // SpinDay starts at yesterday, which makes the counter read 1 on the very first day.
  EXPECT_EQ(stored("SpinDay"), today - 1);
  EXPECT_EQ(counter(), "1 : DAY REWARD");
  EXPECT_TRUE(hintShown());
  EXPECT_TRUE(due());
}

// Each prize's label sits out on its own segment, in the direction the segment's collider
// lies from the wheel's centre, so that what stops under the pointer is what is read there.
TEST_F(DailyWheelTest, EachLabelSitsOnItsOwnSegment) {
  openOn(2024, 3, 1);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    SceneObject* s = object(kWheel + "/Wheel/Segment" + std::to_string(i));
    Vec3 p = s->transform().localPosition();
    Vec2 off = s->child(0)->find<UiRect>()->offset;
    Vec2 at = off + Vec2(p.x, p.y);  // the segment moves what is inside it in reference pixels
    // 130 is half of the 260-pixel picture, so the label has to lie in the ring between 60 and 130
    // pixels from the centre.
    EXPECT_GT(glm::length(at), 60.0f) << "out from the centre, where the prize text goes";
    EXPECT_LT(glm::length(at), 130.0f) << "inside the wheel's 260-pixel picture";
    float cosAngle = glm::dot(glm::normalize(at), glm::normalize(Vec2(p.x, p.y)));
    // A cosine above 0.99 allows about 8 degrees to either side, while six segments are 60 degrees
    // apart.
    EXPECT_GT(cosAngle, 0.99f) << "in the direction of the segment";
  }
}

}  // namespace
}  // namespace sc::test

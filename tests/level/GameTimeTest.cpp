// The countdown: its display sequence, the failure it causes, pausing, and
// the display text.
#include "level/GameTime.hpp"

#include "level/LevelManager.hpp"
#include "platform/TextLabel.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

class GameTimeTest : public GameRigTest {
 protected:
  LevelManager& lm() { return *LevelManager::Instance; }
  GameTime& timer() { return *lm().timerScript->find<GameTime>(); }

  // Answers the call of Delivery level 1 with the countdown set to `seconds`.
  void startCountdown(int seconds) {
    startLevel(1, 1);
    // Set before the call is answered, so the first tick shows this very number.
    timer().Seconds = seconds;
    // The call rings about six seconds into the level, so by now it is open and can be answered.
    run(6.2);
    lm().RecieveCall();
  }
};

TEST_F(GameTimeTest, CountdownFromThreeShowsEachSecondThenFailsOnTheFifthTick) {
  startCountdown(3);
  // The starting time shows at once; the first tick, a second later, shows it again.
  EXPECT_EQ(timer().TimeR->text, "00:03");
  int failedAt = -1;
  std::vector<std::pair<int, std::string>> changes;
  std::string last = timer().TimeR->text;
  for (int f = 1; f <= 400 && failedAt < 0; ++f) {
    frames(1);
    if (timer().TimeR->text != last) changes.emplace_back(f, last = timer().TimeR->text);
    if (lm().OverPanel->shown()) failedAt = f;
  }
  std::vector<std::string> texts;
  for (auto& c : changes) texts.push_back(c.second);
  EXPECT_EQ(texts, (std::vector<std::string>{"00:02", "00:01", "00:00", "00:-01"}));
  ASSERT_EQ(changes.size(), 4u);
  // One tick a second; the failure comes in the frame of the fifth tick.
  EXPECT_NEAR(changes[0].first, 121, 2);  // the second tick: the first showed the starting time again
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_NEAR(changes[i].first - changes[i - 1].first, 60, 1);
  EXPECT_EQ(failedAt, changes.back().first);
  EXPECT_EQ(timer().Seconds, -2);
  EXPECT_FALSE(lm().OnlyOnce);
  // Nothing stored on failure, and later frames do nothing more.
  run(3);
  EXPECT_EQ(timer().TimeR->text, "00:-01");
  EXPECT_FALSE(lm().Complete_Panel->shown());
}

TEST_F(GameTimeTest, PauseHoldsTheCountdownAndTheFirstFrameAfterResumeTicks) {
  startCountdown(10);
  run(2.5);
  EXPECT_EQ(timer().TimeR->text, "00:09");
  lm().Pause();
  run(5);
  EXPECT_EQ(timer().TimeR->text, "00:09");
  EXPECT_EQ(timer().Seconds, 8);
  // The accumulator goes on growing through the pause, so a single frame after the resume is
  // enough for a tick. That tick puts it back to zero, so five paused seconds cost one step, from
  // 9 to 8, and not five.
  EXPECT_GT(timer().at, 5.0f);
  lm().Resume();
  frames(1);
  EXPECT_EQ(timer().TimeR->text, "00:08");
  EXPECT_FLOAT_EQ(timer().at, 0.0f);
}

TEST_F(GameTimeTest, CompletionStopsTheCountdownForGood) {
  startCountdown(2);
  run(1.5);
  lm().ShowLevelCompleted();
  run(10);
  EXPECT_EQ(timer().TimeR->text, "00:02");
  EXPECT_FALSE(lm().OverPanel->shown());
}

TEST_F(GameTimeTest, ShowingTheTimerShowsTheStartingTimeAndResetsTheTimeScale) {
  startLevel(2, 1);
  timer().TimeR->text = "stale";
  timer().Seconds = 95;
  rt.setTimeScale(0.5f);
  lm().DisplayTime();
  EXPECT_EQ(timer().TimeR->text, "01:35");
  EXPECT_FLOAT_EQ(rt.timeScale(), 1.0f);
}

TEST(GameTimeFormat, MinutesAndSecondsOfTwoDigitsWithTheSignInFront) {
  GameTime t;
  const std::pair<int, const char*> cases[] = {{75, "01:15"},   {-1, "00:-01"}, {0, "00:00"},
                                               {5, "00:05"},    {600, "10:00"}, {6001, "100:01"},
                                               {-75, "-01:-15"}};
  for (auto [seconds, text] : cases) {
    t.Seconds = seconds;
    EXPECT_EQ(t.formateTime(), text) << seconds;
  }
}

}  // namespace
}  // namespace sc::test

/*
 * Runs one level of the game scene from set-up to leaving it. The stored LevelIndex names the
 * level to play and the stored Levels how far they are opened; index keeps the LevelIndex read at
 * activation, so it still names the level just played after the stored one moves on. OnlyOnce is
 * true while the level is in play and lets only one of completion, failure or pause take effect;
 * paused_ tells a pause from an ended level. Restart and MainMenu set leaving_, after which
 * further presses to replay, skip or leave do nothing.
 */
#include "variant/ButtonCode.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "level/LevelPlayScript.hpp"
#include "level/SantaPosition.hpp"
#include "platform/AnimationController.hpp"
#include "platform/Asset.hpp"
#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "platform/SoundSource.hpp"
#include "platform/TextLabel.hpp"
#include "platform/Vehicle.hpp"
#include "variant/MainMenuCode.hpp"

sc::Ref<ButtonCode> ButtonCode::Instance;

namespace {

using sc::hide;
using sc::show;

constexpr int32_t kSkipPrice = 100;  // coins
constexpr int32_t kKidPictures = 4;  // the call picture is one of the first four
constexpr float kMenuDelay = 1.0f;   // s from the menu button to the reload
constexpr float kNoticeSeconds = 5.0f;
constexpr float kMovingSpeed = 1.0f;  // units per second: a cart this fast counts as moving

void setText(sc::TextLabel* t, const std::string& text) {
  if (t) t->text = text;
}
int32_t readInt(const char* key) { return sc::store().readInt(key); }
void writeInt(const char* key, int32_t v) { sc::store().writeInt(key, v); }

// A sum shown as a single-precision number: whole sums print without a decimal point.
std::string floatText(float v) {
  char buf[32];
  // A total of 650 prints as 650; %g alone would print 1234567 as 1.23457e+06.
  if (std::floor(v) == v && std::fabs(v) < 1e9f)
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
  else
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

LevelPlayScript* callOf(sc::SceneObject* level) { return level ? level->find<LevelPlayScript>() : nullptr; }

}  // namespace

sc::SceneObject* ButtonCode::levelObject() const { return sc::entry(Levels, index, "LevelIndex"); }

sc::SceneObject* ButtonCode::drivenCart() const {
  sc::Vehicle* v = sc::Vehicle::current.get();
  // current is static and may name a vehicle of another scene, so it counts only when it is in
  // this one; otherwise the cart is looked up by the chosen index.
  if (v && v->object() && v->object()->scene() == object()->scene()) return v->object();
  return sc::entry(AllCarts, MainMenuCode::Cartindex, "Cartindex");
}

// ---- set-up ----------------------------------------------------------------------

void ButtonCode::onActivate() {
  index = readInt("LevelIndex");
  OnlyOnce = true;
  hide(PausePannel);
  hide(OverPanel);
  hide(InHousePanal);
  hide(timeObj);
  if (auto* placement = object()->find<SantaPosition>()) placement->SetSantaPosition(index);
  sc::log().line("Levels " + std::to_string(readInt("Levels")));
  for (size_t i = 0; i < Levels.size(); ++i) {
    // Compared in 64 bits: a negative index matches no level, so nothing is shown or reported as
    // started.
    if (static_cast<int64_t>(i) != index) continue;
    sc::log().line("level no = " + std::to_string(i));
    show(Levels[i]);
    sc::analytics().levelStart(sc::saturatingAdd(readInt("LevelIndex"), 1));
  }
  const int32_t picture = sc::random().range(0, kKidPictures);
  if (kidMaterial)
    if (sc::Texture* t = sc::entry(kidsTexture, picture, "kidsTexture"))
      kidMaterial->setTexture(sc::Material::kMainTex, t);
  // Past the last level (or a stored index outside the levels) there is nothing to play: back to the menu.
  if (!sc::inRange(index, Levels.size())) {
    sc::log().warning("LevelIndex = " + std::to_string(index) + " names no level of " +
                      std::to_string(Levels.size()) + ": back to the menu");
    MainMenu();
  }
}

void ButtonCode::onFirstRun() {
  Instance = this;
  PlayerArow = sc::scenes().findByTag("Arrows");
  if (!PlayerArow) {
    sc::log().warning(
        "ButtonCode: no object tagged \"Arrows\"; the levels' arrows stay as the scene set them");
    return;
  }
  const auto& arrows = PlayerArow->children();
  // Grows the list but never shrinks it: with 5 entries and 3 children, the first 3 are replaced
  // and the last 2 stay.
  if (levelArrows.size() < arrows.size()) levelArrows.resize(arrows.size());
  for (size_t c = 0; c < arrows.size(); ++c) levelArrows[c] = arrows[c];
}

void ButtonCode::everyFrame() {
  if (!callpanel || !callpanel->shown()) return;
  // The ringing is silent while the game is paused or the level is over.
  if (auto* ring = callpanel->find<sc::SoundSource>()) ring->volume = OnlyOnce ? 1.0f : 0.0f;
}

// ---- events of the level ------------------------------------------------------------

void ButtonCode::CallPanelStatus(bool status) {
  if (callpanel) callpanel->setShown(status);
  if (status) hide(CallBack);
}

void ButtonCode::LoadingPanelStatus(bool stats) {
  if (Loading_Panel) Loading_Panel->setShown(stats);
}

void ButtonCode::LoadingPanel() { hide(Loading_Panel); }

void ButtonCode::DisplayTime() {
  show(timeObj);
  show(timerScript);
}

// Moves LevelIndex to the next level and opens that level. Replaying index 2 with the stored
// Levels at 5 gives LevelIndex 3 and leaves Levels at 5; playing index 5 with Levels at 5 makes
// both 6. With index 5 and Levels at 2, Levels rises only to 3, and catchUp then lifts it to 6.
// The bounds check lets LevelIndex reach the size of the level list but not pass it; that value
// means no level is left.
void ButtonCode::advanceProgress(bool catchUp) {
  if (readInt("LevelIndex") >= 0 && static_cast<size_t>(readInt("LevelIndex")) < Levels.size()) {
    if (index >= readInt("Levels")) writeInt("Levels", sc::saturatingAdd(readInt("Levels"), 1));
    writeInt("LevelIndex", readInt("LevelIndex") + 1);
  }
  if (catchUp && readInt("LevelIndex") >= readInt("Levels")) writeInt("Levels", readInt("LevelIndex"));
}

// Starts from the base sums again, so nothing is left over from an earlier level. Index 0 pays 450
// + 200 = 650, index 1 pays 550 + 230 = 780. It counts by index because advanceProgress has
// already moved LevelIndex on.
void ButtonCode::payRewards() {
  writeInt("LevelReward", 400);
  writeInt("TimeReward", 170);
  // The rewards grow with the level; an index beyond the levels pays as the last one.
  const int64_t last = std::min<int64_t>(index, static_cast<int64_t>(Levels.size()) - 1);
  // A negative index skips the loop and pays the base 400 and 170.
  for (int64_t i = 0; i <= last; ++i) {
    writeInt("LevelReward", readInt("LevelReward") + (i % 2 == 1 ? 100 : 50));
    writeInt("TimeReward", readInt("TimeReward") + 30);
  }
  const int32_t level = readInt("LevelReward"), time = readInt("TimeReward");
  setText(Levelreward, std::to_string(level));
  setText(TimeReward, std::to_string(time));
  setText(TotalReward, floatText(static_cast<float>(level + time)));
  writeInt("TotalSP", sc::saturatingAdd(readInt("TotalSP"), static_cast<int64_t>(time) + level));
}

void ButtonCode::ShowLevelCompleted() {
  if (!OnlyOnce) {
    // A delivery made just before the pause is not lost: it completes at the resume.
    if (paused_) completionHeld_ = true;
    return;
  }
  show(Complete_Panel);
  show(InHousePanal);
  OnlyOnce = false;
  // Reported before advanceProgress changes LevelIndex; the level at index 0 is reported as 1.
  sc::analytics().levelComplete(sc::saturatingAdd(readInt("LevelIndex"), 1));
  advanceProgress(true);
  payRewards();
}

void ButtonCode::ShowLevelFailed() {
  // A failure during a pause is dropped, not held as a completion is.
  if (!OnlyOnce) return;
  show(OverPanel);
  show(InHousePanal);
  OnlyOnce = false;
}

// ---- controls ---------------------------------------------------------------------------

void ButtonCode::RaceDown() {
  for (auto* car : Cars) {
    // Reversing gives a negative speed, so it does not count as moving here.
    if (!car || car->speed() < kMovingSpeed) continue;
    for (auto* animal : CartsAnimal)
      if (animal) animal->setTrigger("Run");
  }
}

void ButtonCode::RaceUp() {}

void ButtonCode::Pause() {
  if (!OnlyOnce) return;
  if (sc::Vehicle* v = sc::Vehicle::current.get()) v->killEngine();
  show(PausePannel);
  show(InHousePanal);
  OnlyOnce = false;
  paused_ = true;
}

void ButtonCode::Resume() {
  sc::time().setTimeScale(1);
  if (callpanel && callpanel->shown()) {
    sc::log().line("call panal open");
    if (LevelPlayScript* call = callOf(levelObject())) {
      call->RiceveOnResume();
      show(CallBack);
    }
  }
  // Must be true again before the held completion runs below, or ShowLevelCompleted would return
  // at its first check.
  OnlyOnce = true;
  if (sc::Vehicle* v = sc::Vehicle::current.get()) v->startEngine(true);
  hide(PausePannel);
  hide(InHousePanal);
  paused_ = false;
  if (completionHeld_) {
    completionHeld_ = false;
    ShowLevelCompleted();
  }
}

void ButtonCode::Restart() {
  if (leaving_) return;
  leaving_ = true;
  sc::time().setTimeScale(1);
  show(Loading_Panel);
  // DefultCarts is static, so the cart index is carried over the scene load.
  MainMenuCode::DefultCarts = MainMenuCode::Cartindex;
  sc::scenes().load(kSceneName);
}

void ButtonCode::PlayLevelComplete() {
  // Only tests leaving_: setting it here would make the MainMenu or Restart call below return at
  // once.
  if (leaving_) return;
  hide(Complete_Panel);
  hide(InHousePanal);
  sc::time().setTimeScale(1);
  MainMenuCode::DefultCarts = MainMenuCode::Cartindex;
  // After the last level the menu opens, with every level open.
  if (!sc::inRange(readInt("LevelIndex"), Levels.size())) {
    MainMenu();
    return;
  }
  Restart();
}

void ButtonCode::MainMenu() {
  if (leaving_) return;
  leaving_ = true;
  sc::time().setTimeScale(1);
  MainMenuCode::CartChk = 0;
  hide(PausePannel);
  hide(OverPanel);
  show(Loading_Panel);
  hide(Complete_Panel);
  hide(InHousePanal);
  for (auto* cart : AllCarts) hide(cart);
  MainMenuCode::DefultCarts = 0;
  // The load waits one second with the loading panel up; leaving_ keeps the other buttons from
  // starting a second load meanwhile.
  schedule("Load_scene", kMenuDelay);
}

void ButtonCode::Load_scene() {
  MainMenuCode::isShowMenu = true;
  show(menuCanvas);
  hide(gameplayCanvas);
  sc::scenes().load(kSceneName);
}

void ButtonCode::Camera() {
  sc::time().setTimeScale(1);
  // Toggles between 0 and 1; with any other count neither object changes.
  if (count == 1) {
    hide(CameraPannel);
    hide(CameraButton);
    count = 0;
  } else if (count == 0) {
    show(CameraPannel);
    show(CameraButton);
    count = 1;
  }
}

// Answers the call and shows the arrow, point and gift of this level. Camera is a toggle, so the
// camera panel opens here only if it was closed.
void ButtonCode::RecieveCall() {
  if (LevelPlayScript* call = callOf(levelObject())) call->Receive();
  show(sc::entry(levelArrows, index, "LevelIndex"));
  show(sc::entry(levelPoints, index, "LevelIndex"));
  show(sc::entry(levelGifts, index, "LevelIndex"));
  Camera();
}

void ButtonCode::BusyCall() {
  if (LevelPlayScript* call = callOf(levelObject())) {
    call->Busy();
    // The wait until the call comes again says what it is.
    show(CallBack);
  }
}

void ButtonCode::SkipLevel() {
  if (leaving_) return;
  // At exactly 100 coins the skip goes through and leaves 0; at 99 only the notice shows.
  if (readInt("TotalSP") < kSkipPrice) {
    startRoutine(ShowNotice(EnoughCoin));
    return;
  }
  writeInt("TotalSP", readInt("TotalSP") - kSkipPrice);
  // LevelIndex moves on before Restart loads the scene, so the next level comes up; after the last
  // one onActivate goes back to the menu.
  advanceProgress(false);
  Restart();
}

sc::Routine ButtonCode::ShowNotice(sc::SceneObject* notice) {
  show(notice);
  co_await sc::wait::seconds(kNoticeSeconds);
  hide(notice);
}

void ButtonCode::RewardedVedio() { MainMenuCode::RewardVideo = 1; }

void ButtonCode::x2Vedio() {
  // Doubles the stored reward, for example from 450 to 900, saturating instead of overflowing.
  writeInt("LevelReward", sc::saturatingAdd(readInt("LevelReward"), readInt("LevelReward")));
  setText(Levelreward, std::to_string(readInt("LevelReward")));
}

void ButtonCode::PlayLevel() {}
void ButtonCode::LevelQuit() {}

SC_REGISTER(ButtonCode) {
  SC_STATIC(Instance);
  SC_FIELD(CartsAnimal);
  SC_FIELD(Cars);
  SC_FIELD(PausePannel);
  SC_FIELD(OverPanel);
  SC_FIELD(CameraPannel);
  SC_FIELD(CameraButton);
  SC_FIELD(Loading_Panel);
  SC_FIELD(Complete_Panel);
  SC_FIELD(InHousePanal);
  SC_FIELD(menuCanvas);
  SC_FIELD(gameplayCanvas);
  SC_FIELD(timeObj);
  SC_FIELD(timerScript);
  SC_FIELD(callpanel);
  SC_FIELD(CallBack);
  SC_FIELD(PlayerArow);
  SC_FIELD(EnoughCoin);
  SC_FIELD(count);
  SC_FIELD(OnlyOnce);
  SC_FIELD(index);
  SC_FIELD(AllCarts);
  SC_FIELD(Levels);
  SC_FIELD(levelPoints);
  SC_FIELD(levelGifts);
  SC_FIELD(levelArrows);
  SC_FIELD(kidMaterial);
  SC_FIELD(kidsTexture);
  SC_FIELD(Levelreward);
  SC_FIELD(TimeReward);
  SC_FIELD(TotalReward);
  SC_METHOD(RaceDown);
  SC_METHOD(RaceUp);
  SC_METHOD(Pause);
  SC_METHOD(Resume);
  SC_METHOD(Restart);
  SC_METHOD(MainMenu);
  // MainMenu schedules this method by its name as text, so both spellings must match.
  SC_METHOD(Load_scene);
  SC_METHOD(Camera);
  SC_METHOD(RecieveCall);
  SC_METHOD(BusyCall);
  SC_METHOD(ShowLevelCompleted);
  SC_METHOD(ShowLevelFailed);
  SC_METHOD(PlayLevelComplete);
  SC_METHOD(SkipLevel);
  SC_METHOD(DisplayTime);
  SC_METHOD(CallPanelStatus);
  SC_METHOD(LoadingPanelStatus);
  SC_METHOD(LoadingPanel);
  SC_METHOD(RewardedVedio);
  SC_METHOD(x2Vedio);
  SC_METHOD(PlayLevel);
  SC_METHOD(LevelQuit);
  SC_METHOD(ShowNotice);
}

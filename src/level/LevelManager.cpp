/*
 * Runs the level scene from its creation to the load that replaces it. Creation reads the stored
 * mode and level number and shows the chosen cart; the first run places that cart, shows the level
 * object and picks the caller. From then on OnlyOnce is the running flag: a pause or either ending
 * clears it and a resume sets it again, so pauses and endings act only on a running level. The
 * leaving_ latch keeps the buttons that change scene from starting a second load. Level number,
 * progress, rewards and coins travel between scenes through the store.
 */
#include "level/LevelManager.hpp"

#include "level/ArrowDirection.hpp"
#include "level/LevelPlayScript.hpp"
#include "level/SantaPosition.hpp"
#include "menu/MainMenuScript.hpp"
#include "platform/Checked.hpp"
#include "platform/LightSource.hpp"
#include "platform/Services.hpp"
#include "services/RewardedAdsScript.hpp"

sc::Ref<LevelManager> LevelManager::Instance;

namespace {

constexpr int32_t kLastLevel = 20;    // the last level of each mode
constexpr int32_t kCartCount = 7;     // carts 0-6; any other stored number picks cart 0
constexpr int32_t kSkipPrice = 100;   // coins
constexpr int32_t kVideoBonus = 100;  // coins of level reward per finished video
constexpr int32_t kKidPictures = 4;   // the call picture is one of the first four
constexpr float kLoadDelay = 1.0f;    // s from the menu or next button to the load

// The stored keys of the mode being played: its level number and its progress.
struct ModeKeys {
  const char* level;
  const char* progress;
};

// For a mode other than 1 or 2 this returns false and leaves `keys` unset, so test the result
// before reading either key.
bool modeKeys(int32_t mode, ModeKeys& keys) {
  if (mode == 1)
    keys = {"LevelIndex", "Levels"};
  else if (mode == 2)
    keys = {"LevelIndex2", "Levels2"};
  else
    return false;
  return true;
}

// Counters never wrap: a sum past the 32-bit limits stays at the limit.
void addToStored(const char* key, int64_t amount) {
  // A negative amount spends: a balance of 250 with -100 is stored as 150.
  sc::store().writeInt(key, sc::saturatingAdd(sc::store().readInt(key), amount));
}

void setText(sc::TextLabel* label, int64_t value) {
  if (label) label->text = std::to_string(value);
}

// Narrows a 64-bit sum to 32 bits by adding it to 0 with the clamping add, where a plain cast
// could turn a large sum negative.
int32_t saturated(int64_t v) { return sc::saturatingAdd(0, v); }

}  // namespace

// Closed forms of the per-level sums, in 64 bits, so any level number gives a bounded reward.
int32_t LevelManager::levelRewardFor(int32_t n) {
  // The base is 400, plus 50 for each even and 100 for each odd number from 0 to n. Level 3 has
  // evens 0 and 2 and odds 1 and 3, so it gives 400 + 100 + 200 = 700. A negative number gives the
  // base alone. The widening before the + 1 keeps the largest n from overflowing.
  if (n < 0) return 400;
  int64_t evens = n / 2 + 1, odds = (static_cast<int64_t>(n) + 1) / 2;
  return saturated(400 + 50 * evens + 100 * odds);
}

// Adds 30 for each number from 0 to n to a base of 170: level 0 gives 200 and level 3 gives 290.
int32_t LevelManager::timeRewardFor(int32_t n) { return saturated(170 + 30 * (static_cast<int64_t>(n) + 1)); }

sc::SceneObject* LevelManager::drivenCart() const { return selectedCart(); }

sc::SceneObject* LevelManager::selectedCart() const {
  // The range here limits the stored number only. The lookup in Carts can still yield null, which
  // onFirstRun tests for.
  return sc::entry(Carts, sc::storedOr("CartNo", 0, kCartCount - 1, 0), "CartNo");
}

// Uses the number read at creation, not the stored one, so it keeps meaning the level on screen
// after SkipLevel or NextLoad has raised the stored number. Null when the level object or its call
// component is absent; callers test for that.
LevelPlayScript* LevelManager::deliveryCall() const {
  sc::SceneObject* level = sc::entry(Levels, getLevel, "LevelIndex");
  return level ? sc::given(level->find<LevelPlayScript>(), level->name(), "LevelPlayScript") : nullptr;
}

// The first caller gets true and later ones false, since nothing in this class clears the latch.
// Pressing Next during the 1 s wait of MainMenu therefore schedules no second load.
bool LevelManager::beginLeaving() {
  if (leaving_) return false;
  leaving_ = true;
  return true;
}

// ---- creation and first run ----------------------------------------------------

void LevelManager::onCreate() {
  Instance = this;
  // Only the number of the mode being played is read; the other one keeps the value the scene gave
  // it. onFirstRun relies on these numbers being set already.
  int32_t mode = sc::store().readInt("Mode");
  if (mode == 1) {
    show(SC_GIVEN(GamePlayPanel));
    getLevel = sc::store().readInt("LevelIndex");
    sc::analytics().customEvent("DeliveryLevelStart " + std::to_string(getLevel));
  } else if (mode == 2) {
    getLevel2 = sc::store().readInt("LevelIndex2");
    sc::analytics().customEvent("ParkingLevelStart " + std::to_string(getLevel2));
  }
  show(selectedCart());
}

void LevelManager::onFirstRun() {
  sc::SceneObject* cart = selectedCart();
  SantaPosition* placement = sc::given(SantaPosition::Instance, "SantaPosition", "Instance");
  // The cart is handed over before the SetSantaPosition calls below, which need to know what to
  // place.
  if (placement && cart) {
    placement->Santa = &cart->transform();
    placement->PlayerParent = cart;
  }
  int32_t mode = sc::store().readInt("Mode");
  // Level 0 (or a number past the arrays) shows no level and leaves the cart where the scene put it.
  if (mode == 1) {
    if (placement) placement->SetSantaPosition(getLevel);
    show(sc::entry(Levels, getLevel, "LevelIndex"));
  } else if (mode == 2) {
    if (placement) placement->SetSantaPosition2(getLevel2);
    show(sc::entry(Levels2, getLevel2, "LevelIndex2"));
  }
  NamesNum = sc::random().range(0, static_cast<int32_t>(KidNames.size()));
  const std::string* name = sc::item(KidNames, NamesNum, "KidNames");
  if (sc::TextLabel* caption = SC_GIVEN(CallingKid); caption && name)
    caption->text = *name + " IS CALLING YOU";
  // The level counts as running from here on: levelRunning() reports this flag, and Pause and both
  // endings return early without it.
  OnlyOnce = true;
  int32_t picture = sc::random().range(0, kKidPictures);
  // With a picture for every name the caller shows their own (the draw above still happens, so
  // the random numbers that follow stay the same).
  if (kidsTexture.size() == KidNames.size()) picture = NamesNum;
  sc::Texture* texture = sc::entry(kidsTexture, picture, "kidsTexture");
  if (sc::Material* material = SC_GIVEN(kidMaterial); material && texture)
    material->setTexture(sc::Material::kMainTex, texture);
}

// ---- operations of the call, route, walk and countdown --------------------------

void LevelManager::CallPanelStatus(bool status) {
  setShown(SC_GIVEN(callpanel), status);
  // Only showing the panel removes the call-back notice; hiding the panel leaves the notice alone.
  // CallBack may be none, so it is not checked as a required field.
  if (status) hide(CallBack);
}

void LevelManager::LoadingPanelStatus(bool stats) { setShown(SC_GIVEN(LoadingPanel), stats); }

void LevelManager::DisplayTime() {
  show(SC_GIVEN(timeObj));
  show(SC_GIVEN(timerScript));
}

// The Parking counterpart of RecieveCall. It starts the countdown itself, whereas in Delivery mode
// LevelPlayScript::Receive does that.
void LevelManager::RecieveCall2() {
  DisplayTime();
  show(sc::entry(ArrowTrigger2, getLevel2, "LevelIndex2"));
  show(sc::entry(ArrowQuad2, getLevel2, "LevelIndex2"));
  if (ArrowDirection* arrow = sc::given(ArrowDirection::Instance, "ArrowDirection", "Instance"))
    arrow->ArrowOn2();
  Camera();
}

void LevelManager::jingel() {
  show(SC_GIVEN(JingleBell));
  hide(SC_GIVEN(BgSound));
}

void LevelManager::Sound() {
  hide(SC_GIVEN(JingleBell));
  show(SC_GIVEN(BgSound));
}

// ---- buttons --------------------------------------------------------------------

void LevelManager::RecieveCall() {
  // Receive closes the panel, restarts the engine and starts the countdown. The route below is
  // shown even when the level has no call component.
  if (LevelPlayScript* call = deliveryCall()) call->Receive();
  show(sc::entry(ArrowTrigger, getLevel, "LevelIndex"));
  show(sc::entry(ArrowQuad, getLevel, "LevelIndex"));
  if (ArrowDirection* arrow = sc::given(ArrowDirection::Instance, "ArrowDirection", "Instance"))
    arrow->ArrowOn();
  // This is a toggle, so the outcome depends on count: from 0 the camera controls appear, from 1
  // they go away.
  Camera();
}

void LevelManager::BusyCall() {
  if (LevelPlayScript* call = deliveryCall()) {
    // Busy hides the panel and schedules the next ring, which then removes the notice through
    // CallPanelStatus(true).
    call->Busy();
    // The wait until the call comes again says what it is.
    show(CallBack);
  }
}

void LevelManager::RaceDown() {
  sc::eachEntry(CartsAnimal, "CartsAnimal",
                [](sc::AnimationController& animal) { animal.setTrigger("Run"); });
}

void LevelManager::RaceUp() {}

namespace {
// The light source is looked up at each press. An object without one is passed over and the rest
// still switch.
void setBrakeLights(const std::vector<sc::SceneObject*>& lights, bool on) {
  sc::eachEntry(lights, "BrakeLights", [on](sc::SceneObject& light) {
    if (auto* source = sc::given(light.find<sc::LightSource>(), light.name(), "LightSource"))
      source->setEnabled(on);
  });
}
}  // namespace

void LevelManager::BrakeDown() { setBrakeLights(BrakeLights, true); }

void LevelManager::BrakeUp() { setBrakeLights(BrakeLights, false); }

// count holds the state of the controls, 0 hidden and 1 shown; any other value changes neither.
// The time scale becomes 1 in every case.
void LevelManager::Camera() {
  sc::time().setTimeScale(1);
  if (count == 1) {
    hide(SC_GIVEN(CameraPannel));
    sc::eachEntry(CameraButton, "CameraButton", [](sc::SceneObject& b) { b.hide(); });
    count = 0;
  } else if (count == 0) {
    show(SC_GIVEN(CameraPannel));
    sc::eachEntry(CameraButton, "CameraButton", [](sc::SceneObject& b) { b.show(); });
    count = 1;
  }
}

// Pausing kills the engine and clears the running flag; the time scale is left alone, so whatever
// must stand still has to ask levelRunning().
void LevelManager::Pause() {
  if (!OnlyOnce) return;
  if (sc::Vehicle* cart = sc::given(sc::Vehicle::current, "Vehicle", "current")) cart->killEngine();
  show(SC_GIVEN(PausePannel));
  OnlyOnce = false;
  // An ending clears OnlyOnce too, so this flag is what tells a pause from an ending when a
  // completion arrives.
  paused_ = true;
}

void LevelManager::Resume() {
  // MainMenu and Next wait 1 s before loading, and a resume in that wait must not set the level
  // running again.
  if (leaving_) return;
  sc::SceneObject* call = SC_GIVEN(callpanel);
  // An open call is not carried over a pause: RiceveOnResume puts it away and schedules it to ring
  // again 4 s later, and the notice covers the wait.
  if (sc::store().readInt("Mode") == 1 && call && call->shown()) {
    sc::log().line("call panal open");
    if (LevelPlayScript* script = deliveryCall()) {
      script->RiceveOnResume();
      show(CallBack);
    }
  }
  OnlyOnce = true;
  if (sc::Vehicle* cart = sc::given(sc::Vehicle::current, "Vehicle", "current")) cart->startEngine(true);
  hide(SC_GIVEN(PausePannel));
  paused_ = false;
  // Completed before the countdown's next frame, so a held delivery cannot time out.
  if (completionHeld_) {
    // OnlyOnce is already true at this point, as ShowLevelCompleted needs; before that it would
    // return early. Clearing the hold first makes it count once.
    completionHeld_ = false;
    ShowLevelCompleted();
  }
}

void LevelManager::SoundOnButton() {
  // The method is named after the icon being pressed, not the result: the press mutes and swaps
  // the icons.
  sc::audio().setVolume(0);
  hide(SC_GIVEN(SoundOn));
  show(SC_GIVEN(SoundOff));
}

void LevelManager::SoundOffButton() {
  sc::audio().setVolume(1);
  show(SC_GIVEN(SoundOn));
  hide(SC_GIVEN(SoundOff));
}

void LevelManager::InHouseAd(std::string URl) { sc::app().openAddress(URl); }

sc::Routine LevelManager::ShowNotice(sc::SceneObject* notice) {
  show(notice);
  // The routine suspends here and the game goes on; the notice is hidden when it continues.
  co_await sc::wait::seconds(5.0f);
  hide(notice);
}

// ---- endings ----------------------------------------------------------------------

void LevelManager::ShowLevelCompleted() {
  if (!OnlyOnce) {
    // A delivery made just before the pause is not lost: it completes at the resume.
    if (paused_) completionHeld_ = true;
    return;
  }
  if (RewardedAdsScript* ads = sc::given(RewardedAdsScript::instance, "RewardedAdsScript", "instance"))
    ads->ShowNormalAd();
  show(SC_GIVEN(Complete_Panel));
  // Guards the payout: a second arrival finds the flag false and paused_ false, so it is dropped
  // and not paid again.
  OnlyOnce = false;
  int32_t mode = sc::store().readInt("Mode");
  ModeKeys keys;
  if (modeKeys(mode, keys)) {
    int32_t level = mode == 1 ? getLevel : getLevel2;
    // A level number past the per-level arrays has no rewards: nothing is stored or paid.
    const size_t levelCount = (mode == 1 ? Levels : Levels2).size();
    if (!sc::inRange(level, levelCount)) return sc::warnBadIndex(keys.level, level, levelCount);
    sc::analytics().customEvent((mode == 1 ? "DeliveryLevelComplete " : "ParkingLevelComplete ") +
                                std::to_string(level));
    // Progress never falls here. With 7 stored as progress, finishing level 3 again leaves 7, and
    // finishing level 8 writes 8.
    if (sc::store().readInt(keys.level) >= sc::store().readInt(keys.progress))
      sc::store().writeInt(keys.progress, sc::store().readInt(keys.level));
    sc::store().writeInt("LevelReward", levelRewardFor(level));
    sc::store().writeInt("TimeReward", timeRewardFor(level));
  }
  // The panel shows the stored values because x2Vedio later adds to the same keys. Level 3 shows
  // 700 and 290, and 990 as the total.
  int32_t levelReward = sc::store().readInt("LevelReward");
  int32_t timeReward = sc::store().readInt("TimeReward");
  setText(SC_GIVEN(Levelreward), levelReward);
  setText(SC_GIVEN(TimeReward), timeReward);
  // Widened before adding, since two 32-bit rewards may sum past the 32-bit limit.
  setText(SC_GIVEN(TotalReward), static_cast<int64_t>(levelReward) + timeReward);
  // Credited when the panel opens, before any reward video.
  addToStored("TotalSP", static_cast<int64_t>(timeReward) + levelReward);
}

void LevelManager::ShowLevelFailed() {
  // Unlike a completion, a failure reported during a pause is not held for the resume.
  if (!OnlyOnce) return;
  if (RewardedAdsScript* ads = sc::given(RewardedAdsScript::instance, "RewardedAdsScript", "instance"))
    ads->ShowNormalAd();
  show(SC_GIVEN(OverPanel));
  OnlyOnce = false;
}

void LevelManager::SkipLevel() {
  // Once the scene is being left, further presses neither charge nor load again.
  if (leaving_) return;
  // With 99 coins the notice opens and nothing is charged; with exactly 100 the skip goes ahead
  // and leaves 0.
  if (sc::store().readInt("TotalSP") < kSkipPrice) {
    if (sc::SceneObject* notice = SC_GIVEN(EnoughCoin)) startRoutine(ShowNotice(notice));
    return;
  }
  addToStored("TotalSP", -kSkipPrice);
  int32_t mode = sc::store().readInt("Mode");
  ModeKeys keys;
  if (!modeKeys(mode, keys)) return;
  int32_t level = mode == 1 ? getLevel : getLevel2;
  size_t levelCount = (mode == 1 ? Levels : Levels2).size();
  // From level 5 with progress 5, both numbers become 6; with progress 9, only the level number
  // rises. A stored number outside the level array is not raised.
  if (sc::inRange(sc::store().readInt(keys.level), levelCount)) {
    if (level >= sc::store().readInt(keys.progress)) addToStored(keys.progress, 1);
    addToStored(keys.level, 1);
  }
  // Either call sets leaving_, which is what stops a second press at the top of this method.
  if (level == kLastLevel)
    MainMenu();
  else
    Restart();
}

void LevelManager::AskSkip() {
  if (!leaving_) show(SC_GIVEN(SkipConfirm));
}

void LevelManager::CloseAskSkip() { hide(SC_GIVEN(SkipConfirm)); }

// Only sets the mark; the coins are paid separately, in x2Vedio.
void LevelManager::RewardedVedio() { MainMenuScript::RewardedVideo = 2; }

// Adds a flat 100 rather than doubling: a level reward of 700 becomes 800 and a total of 990
// becomes 1090. It must follow ShowLevelCompleted, which overwrites LevelReward.
void LevelManager::x2Vedio() {
  addToStored("LevelReward", kVideoBonus);
  setText(SC_GIVEN(Levelreward), sc::store().readInt("LevelReward"));
  // A reward shown to the player is paid: the bonus reaches the balance and the total.
  addToStored("TotalSP", kVideoBonus);
  setText(SC_GIVEN(TotalReward),
          static_cast<int64_t>(sc::store().readInt("LevelReward")) + sc::store().readInt("TimeReward"));
}

// Also carries out a skip: onCreate reads the level number from the store, so loading the same
// scene after raising it opens the next level.
void LevelManager::Restart() {
  if (!beginLeaving()) return;
  sc::time().setTimeScale(1);
  show(SC_GIVEN(LoadingPanel));
  sc::scenes().load("Scene_1");
}

void LevelManager::MainMenu() {
  if (!beginLeaving()) return;
  show(SC_GIVEN(LoadingPanel));
  // The method is found by name, so this string must match the MainLoad entry in the registration
  // below.
  schedule("MainLoad", kLoadDelay);
}

void LevelManager::MainLoad() { sc::scenes().load("MainMenu"); }

void LevelManager::Next() {
  if (!beginLeaving()) return;
  show(SC_GIVEN(LoadingPanel));
  schedule("NextLoad", kLoadDelay);
}

void LevelManager::NextLoad() {
  ModeKeys keys;
  if (modeKeys(sc::store().readInt("Mode"), keys)) {
    // A stored 19 becomes 20 and the scene loads again; a stored 20 stays and the menu loads.
    // Progress is not touched here, as the completion has written it.
    if (sc::store().readInt(keys.level) >= kLastLevel) {
      sc::scenes().load("MainMenu");
    } else {
      addToStored(keys.level, 1);
      sc::scenes().load("Scene_1");
    }
  }
  if (RewardedAdsScript* ads = sc::given(RewardedAdsScript::instance, "RewardedAdsScript", "instance"))
    ads->ShowNormalAd();
}

// The private flags leaving_, paused_ and completionHeld_ are not listed, so they start from their
// initialisers in each new scene.
SC_REGISTER(LevelManager) {
  SC_STATIC(Instance);
  SC_FIELD(CartsAnimal);
  SC_FIELD(Cars);
  SC_FIELD(GamePlayPanel);
  SC_FIELD(SoundOn);
  SC_FIELD(SoundOff);
  SC_FIELD(JingleBell);
  SC_FIELD(BgSound);
  SC_FIELD(EnoughCoin);
  SC_FIELD(callpanel);
  SC_FIELD(CallBack);
  SC_FIELD(LoadingPanel);
  SC_FIELD(timeObj);
  SC_FIELD(timerScript);
  SC_FIELD(CameraPannel);
  SC_FIELD(PausePannel);
  SC_FIELD(Complete_Panel);
  SC_FIELD(OverPanel);
  SC_FIELD(BrakeLights);
  SC_FIELD(Carts);
  SC_FIELD(Levels);
  SC_FIELD(Levels2);
  SC_FIELD(ArrowTrigger);
  SC_FIELD(ArrowTrigger2);
  SC_FIELD(ArrowQuad);
  SC_FIELD(ArrowQuad2);
  SC_FIELD(CameraButton);
  SC_FIELD(CallingKid);
  SC_FIELD(Levelreward);
  SC_FIELD(TimeReward);
  SC_FIELD(TotalReward);
  SC_FIELD(KidNames);
  SC_FIELD(OnlyOnce);
  SC_FIELD(kidMaterial);
  SC_FIELD(kidsTexture);
  SC_FIELD(getLevel);
  SC_FIELD(getLevel2);
  SC_FIELD(count);
  SC_FIELD(NamesNum);
  SC_FIELD(SkipConfirm);
  SC_METHOD(CallPanelStatus);
  SC_METHOD(LoadingPanelStatus);
  SC_METHOD(DisplayTime);
  SC_METHOD(RecieveCall2);
  SC_METHOD(jingel);
  SC_METHOD(Sound);
  SC_METHOD(RecieveCall);
  SC_METHOD(BusyCall);
  SC_METHOD(RaceDown);
  SC_METHOD(RaceUp);
  SC_METHOD(BrakeDown);
  SC_METHOD(BrakeUp);
  SC_METHOD(Camera);
  SC_METHOD(Pause);
  SC_METHOD(Resume);
  SC_METHOD(SoundOnButton);
  SC_METHOD(SoundOffButton);
  SC_METHOD(InHouseAd);
  SC_METHOD(ShowNotice);
  SC_METHOD(ShowLevelCompleted);
  SC_METHOD(ShowLevelFailed);
  SC_METHOD(SkipLevel);
  SC_METHOD(AskSkip);
  SC_METHOD(CloseAskSkip);
  SC_METHOD(RewardedVedio);
  SC_METHOD(x2Vedio);
  SC_METHOD(Restart);
  SC_METHOD(MainMenu);
  SC_METHOD(MainLoad);
  SC_METHOD(Next);
  SC_METHOD(NextLoad);
}

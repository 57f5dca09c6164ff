/*
 * Runs the menu scene: handlers hide one panel and show the next, and write the chosen mode, level
 * and cart to the stored settings, because the scene load itself carries no arguments. onFirstRun
 * prepares the camera, the spin button, the coin counter and the level buttons. Coin gifts change
 * the stored balance through addCoins and then call showCoins, which compares it with the balance
 * last shown. The gift spin has two halves: ActualSpin picks the prize and starts the wheel, and
 * ShowGift pays it five seconds later, with SpinIndex carrying the prize between them.
 */
#include "menu/MainMenuScript.hpp"

#include <array>
#include <cmath>
#include <string>

#include "platform/AnimationController.hpp"
#include "platform/Checked.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "platform/Slider.hpp"
#include "platform/TextLabel.hpp"
#include "services/Links.hpp"
#include "services/RewardedAdsScript.hpp"
#include "world/LerpCameraOnStart.hpp"

sc::Ref<MainMenuScript> MainMenuScript::Instance;
int32_t MainMenuScript::SpinTurn = 0;
int32_t MainMenuScript::RewardedVideo = 0;

namespace {

// A stored progress value below 0 reads as 0 (only the first button open); above, each reader bounds it.
int32_t progressOf(const char* key) { return sc::storedOr(key, 0, INT32_MAX, 0); }

// Coins never wrap: a credit past the 32-bit limit leaves the balance at the limit.
void addCoins(int32_t coins) {
  // Only the stored balance changes here; callers follow with showCoins, which reads it back for
  // the counter.
  sc::store().writeInt("TotalSP", sc::saturatingAdd(sc::store().readInt("TotalSP"), coins));
}

// A null object gives a null button, so callers need a single test for both a missing object and a
// missing button.
sc::PushButton* buttonOf(sc::SceneObject* o) { return o ? o->find<sc::PushButton>() : nullptr; }
sc::AnimationController* animationOf(sc::SceneObject* o) {
  return o ? o->find<sc::AnimationController>() : nullptr;
}

int32_t readInt(const char* key) { return sc::store().readInt(key); }
void writeInt(const char* key, int32_t v) { sc::store().writeInt(key, v); }

// A row's position is the cart number used for MyCarts, EffectButton and the stored "CartNo", so
// reordering rows changes which cart gets which name.
struct CartRow {
  const char* name;
  float acceleration, speed, handling;
};

// The garage's seven carts: name and display stats, weakest to strongest.
constexpr std::array<CartRow, 7> kCarts{{
    {"MONSTER JEEP", 3.0f, 3.0f, 3.5f},
    {"4 X 4 CARRIAGE", 4.0f, 3.5f, 4.5f},
    {"VIXEN DEER CART", 4.5f, 4.5f, 5.5f},
    {"TESLA HIGH SPEED", 5.5f, 5.0f, 6.5f},
    {"SPENCER DEER CART", 6.5f, 6.0f, 7.5f},
    {"HUNTER WOLF CART", 7.5f, 7.0f, 8.5f},
    {"FURIOUS BEER CART", 8.5f, 8.0f, 9.5f},
}};

// The text shown and the coins paid are separate values, and nothing derives one from the other;
// change both together.
struct GiftRow {
  const char* text;
  int32_t coins;
};

// The gift wheel's prizes by index; indices past the table pay nothing.
constexpr std::array<GiftRow, 7> kGifts{{
    {": 50", 50},
    {": 100", 100},
    {": 200", 200},
    {": 300", 300},
    {": 500", 500},
    {": 1000", 1000},
    {": 300", 300},
}};

constexpr sc::Color kStarLit{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr sc::Color kStarUnlit{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// ---- set-up ------------------------------------------------------------------

void MainMenuScript::onFirstRun() {
  Instance = this;
  Cartindex = 0;
  if (auto* lerp = LerpScript ? LerpScript->find<LerpCameraOnStart>() : nullptr)
    if (sc::SceneObject* view = sc::entry(PosCam, 7, "PosCam")) lerp->Target = &view->transform();
  // SpinTurn is static, so a spin already paid keeps the button off when the menu scene is loaded
  // again in the same run.
  if (SpinTurn == 0) {
    if (auto* b = buttonOf(OutterSpin)) b->setEnabled(true);
  } else if (SpinTurn == 1) {
    if (auto* b = buttonOf(OutterSpin)) b->interactable = false;
    if (auto* a = animationOf(OutterSpin)) a->setEnabled(false);
  }
  // The first call finds shownCoins_ at -1, so it records the balance without announcing a gain.
  showCoins();
  StartWork();
}

void MainMenuScript::showCoins() {
  const int32_t coins = readInt("TotalSP");
  if (ScoreText) ScoreText->text = std::to_string(coins);
  // Only a rise over an earlier reading is announced: going from 150 to 350 shows "+200", while a
  // fall just updates the counter.
  if (shownCoins_ >= 0 && coins > shownCoins_ && CoinGain) {
    CoinGain->text = "+" + std::to_string(static_cast<int64_t>(coins) - shownCoins_);
    sc::show(CoinGain->object());
    // Each notice takes a new serial. If a second gain comes one second after the first, the first
    // wait ends holding serial 1 while gainSerial_ is 2, so the newer notice keeps its full two
    // seconds.
    startRoutine(hideCoinGain(++gainSerial_));
  }
  shownCoins_ = coins;
}

sc::Routine MainMenuScript::hideCoinGain(int32_t serial) {
  co_await sc::wait::seconds(2.0f);
  if (serial == gainSerial_ && CoinGain) sc::hide(CoinGain->object());
}

void MainMenuScript::StartWork() {
  // This only opens buttons. Those beyond the progress keep the state the scene gave them, so
  // nothing is locked again here.
  auto open = [](const std::vector<sc::SceneObject*>& buttons, const std::vector<sc::SceneObject*>& locks,
                 int32_t progress, const char* what) {
    // The progress is inclusive: 0 opens button 0, and 3 opens buttons 0 to 3. The size test stops
    // a large stored value at the end of the list.
    for (int32_t i = 0; i <= progress && static_cast<size_t>(i) < buttons.size(); ++i) {
      if (auto* b = buttonOf(sc::entry(buttons, i, what))) b->interactable = true;
      hide(sc::entry(locks, i, what));
    }
  };
  open(levelLocks, levelLocksImage, progressOf("Levels"), "levelLocks");
  open(levelLocks2, levelLocksImage2, progressOf("Levels2"), "levelLocks2");
}

// ---- panel navigation ------------------------------------------------------------

void MainMenuScript::Play() {
  hide(SC_GIVEN(MenuPanel));
  show(SC_GIVEN(CartSelectionPanel));
  // Entering the garage starts at cart 0 each time, which also rewrites the stored "CartNo" to 0.
  CartSelect0();
}

void MainMenuScript::SelectCart() {
  hide(SC_GIVEN(CartSelectionPanel));
  show(SC_GIVEN(ModeSelection));
}

void MainMenuScript::BackMode() {
  hide(SC_GIVEN(ModeSelection));
  show(SC_GIVEN(CartSelectionPanel));
}

void MainMenuScript::Mode1() {
  hide(SC_GIVEN(ModeSelection));
  show(SC_GIVEN(LevelSelectionPanel));
  // Mode 1 keeps its level in "LevelIndex" and mode 2 in "LevelIndex2". Choosing one mode zeroes
  // the other's index, so a level left from the other mode does not linger.
  writeInt("Mode", 1);
  writeInt("LevelIndex2", 0);
}

void MainMenuScript::Mode2() {
  hide(SC_GIVEN(ModeSelection));
  show(SC_GIVEN(LevelSelectionPanel2));
  writeInt("Mode", 2);
  writeInt("LevelIndex", 0);
}

// Going back leaves the stored mode and level indices as they are; the next mode choice overwrites
// "Mode".
void MainMenuScript::BackMode1() {
  hide(SC_GIVEN(LevelSelectionPanel));
  show(SC_GIVEN(ModeSelection));
}

void MainMenuScript::BackMode2() {
  hide(SC_GIVEN(LevelSelectionPanel2));
  show(SC_GIVEN(ModeSelection));
}

// Unlike BackMode1, this skips the mode panel and returns straight to the garage.
void MainMenuScript::BackLevelSelect() {
  hide(SC_GIVEN(LevelSelectionPanel));
  show(SC_GIVEN(CartSelectionPanel));
}

// ---- starting a level --------------------------------------------------------------

void MainMenuScript::OnClickLevel(int32_t Level) {
  if (RewardedAdsScript* ads = RewardedAdsScript::instance.get()) ads->ShowNormalAd();
  show(SC_GIVEN(LoadingPanel));
  // The level must be stored before the scene loads, since the routine ignores its argument.
  writeInt("LevelIndex", Level);
  startRoutine(LoadLevel(Level));
}

// The mode 2 counterpart of OnClickLevel: it writes "LevelIndex2" and makes no ad call.
void MainMenuScript::OnClickLevel2(int32_t Level) {
  show(SC_GIVEN(LoadingPanel));
  writeInt("LevelIndex2", Level);
  startRoutine(LoadLevel2(Level));
}

namespace {
// The level after the highest completed one, back to 1 after level 20.
int32_t continueLevel(int32_t levelIndex, int32_t progress) {
  // The last chosen level is tested first: index 20 restarts at 1 whatever the progress. Otherwise
  // index 5 with progress 7 gives level 8.
  if (levelIndex >= 20) return 1;
  // Testing for 20 before adding also keeps the sum from overflowing, as progressOf may return
  // values up to INT32_MAX.
  return progress >= 20 ? 1 : progress + 1;
}
}  // namespace

void MainMenuScript::OnClickNextLevel() {
  show(SC_GIVEN(LoadingPanel));
  writeInt("LevelIndex", continueLevel(readInt("LevelIndex"), progressOf("Levels")));
  startRoutine(Load());
}

void MainMenuScript::OnClickNextLevel2() {
  show(SC_GIVEN(LoadingPanel));
  writeInt("LevelIndex2", continueLevel(readInt("LevelIndex2"), progressOf("Levels2")));
  startRoutine(Load2());
}

// Shared body of the four load routines. Both modes load the same scene, so the stored settings
// are all that tells them apart.
sc::Routine MainMenuScript::loadLevelScene() {
  co_await sc::wait::seconds(2.0f);
  std::shared_ptr<sc::SceneLoadOp> op = sc::scenes().loadAtNextFrame("Scene_1");
  // Polled once per frame; the new scene ends this routine with the menu.
  while (!op->done()) co_await sc::wait::nextFrame();
}

// The level travels through the stored settings; the argument is not needed.
sc::Routine MainMenuScript::LoadLevel(int32_t /*levelToLoad*/) { return loadLevelScene(); }
sc::Routine MainMenuScript::LoadLevel2(int32_t /*levelToLoad*/) { return loadLevelScene(); }
sc::Routine MainMenuScript::Load() { return loadLevelScene(); }
sc::Routine MainMenuScript::Load2() { return loadLevelScene(); }

// ---- garage ----------------------------------------------------------------------------

void MainMenuScript::selectCart(int n) {
  if (auto* lerp = LerpScript ? LerpScript->find<LerpCameraOnStart>() : nullptr)
    if (sc::SceneObject* view = sc::entry(PosCam, n, "PosCam")) lerp->Target = &view->transform();
  // Everything is hidden before the one choice is shown, so the previous cart, and the menu's own
  // cart on first entry, cannot stay visible.
  for (sc::SceneObject* cart : MyCarts) hide(cart);
  for (sc::SceneObject* effect : EffectButton) hide(effect);
  show(sc::entry(EffectButton, n, "EffectButton"));
  show(SC_GIVEN(SelectBtn));
  show(sc::entry(MyCarts, n, "MyCarts"));
  const CartRow& row = kCarts[static_cast<size_t>(n)];  // n is one of the seven buttons' own numbers
  if (Acceleration) Acceleration->value = row.acceleration;
  if (Speed) Speed->value = row.speed;
  if (Handling) Handling->value = row.handling;
  if (CartNames) CartNames->text = row.name;
  // Keeping Cartindex in step lets the arrows continue from a cart picked by its own button.
  Cartindex = n;
  // The cart is stored as soon as it is viewed, not when SelectCart is pressed, so browsing alone
  // changes the choice.
  writeInt("CartNo", n);
}

void MainMenuScript::CartSelect0() { selectCart(0); }
void MainMenuScript::CartSelect1() { selectCart(1); }
void MainMenuScript::CartSelect2() { selectCart(2); }
void MainMenuScript::CartSelect3() { selectCart(3); }
void MainMenuScript::CartSelect4() { selectCart(4); }
void MainMenuScript::CartSelect5() { selectCart(5); }
void MainMenuScript::CartSelect6() { selectCart(6); }

void MainMenuScript::BackCartSelection() {
  hide(SC_GIVEN(CartSelectionPanel));
  show(SC_GIVEN(MenuPanel));
  for (sc::SceneObject* cart : MyCarts) hide(cart);
  // selectCart hid the menu's own cart in slot 7, so it has to be shown again here. Cartindex and
  // "CartNo" keep the last cart viewed.
  show(sc::entry(MyCarts, 7, "MyCarts"));
  if (auto* lerp = LerpScript ? LerpScript->find<LerpCameraOnStart>() : nullptr)
    if (sc::SceneObject* view = sc::entry(PosCam, 7, "PosCam")) lerp->Target = &view->transform();
}

// Moves the index only, wrapping from the last slot to 0; StepCart does the drawing through
// selectCart. With eight entries in MyCarts, index 6 goes to 7, which is not a garage cart.
void MainMenuScript::NextCart() {
  const int32_t last = static_cast<int32_t>(MyCarts.size()) - 1;
  Cartindex = Cartindex < last ? Cartindex + 1 : 0;
  show(SC_GIVEN(SelectBtn));
}

// The mirror of NextCart: from 0 it wraps to the last slot, which with eight entries is 7, so
// StepCart needs a second step to land on 6.
void MainMenuScript::PreviousCart() {
  const int32_t last = static_cast<int32_t>(MyCarts.size()) - 1;
  Cartindex = Cartindex <= 0 ? last : Cartindex - 1;
  show(SC_GIVEN(SelectBtn));
}

void MainMenuScript::StepCart(int32_t step) {
  // The menu's own slot past the seven carts is stepped over: an arrow always lands on a cart.
  for (int tries = 0; tries < 2; ++tries) {
    if (step < 0)
      PreviousCart();
    else
      NextCart();
    // Two tries are enough for one extra slot: forward from 6 passes 7 and lands on 0. The range
    // test also protects selectCart, which indexes kCarts unchecked.
    if (sc::inRange(Cartindex, kCarts.size())) return selectCart(Cartindex);
  }
}

// ---- spin panel, gift spin, coin gifts ---------------------------------------------------

void MainMenuScript::Spin() {
  hide(SC_GIVEN(MenuPanel));
  show(SC_GIVEN(SpinPanel));
}

void MainMenuScript::BackSpin() {
  show(SC_GIVEN(MenuPanel));
  hide(SC_GIVEN(SpinPanel));
}

namespace {

// Used both for the wheel's rate and for the ShowGift delay; the two must match for the wheel to
// arrive as the prize is paid.
constexpr float kGiftSpinSeconds = 5.0f;
constexpr float kGiftSpinTurns = 7.0f;  // whole turns before the last part that reaches the prize

// The clockwise angle, in degrees, that brings segment `index` of `count` under the pointer at the top
// (segment 0 starts there; the segments follow counter-clockwise).
float giftAngle(int32_t index, size_t count) {
  // Segment 2 of 8 lies at 90 degrees. An empty wheel gives 0 instead of dividing by zero.
  return count == 0 ? 0.0f : 360.0f * static_cast<float>(index) / static_cast<float>(count);
}

// Phase counts seconds at the normal spin speed, so multiplying gives degrees and fmod drops whole
// turns: 400 degrees reads as 40.
float wheelAngle(const sc::AnimationController& a) {
  return std::fmod(a.phase * sc::AnimationController::kSpinDegreesPerSecond, 360.0f);
}

}  // namespace

void MainMenuScript::ActualSpin() {
  // The start button stops animating and refuses presses, so a second press cannot redraw
  // SpinIndex while the wheel turns.
  if (auto* a = animationOf(InnerSpin)) a->setEnabled(false);
  if (auto* b = buttonOf(InnerSpin)) b->interactable = false;
  // The draw is sized by the wheel's labels, not by kGifts, so the two should list the same prizes
  // in the same order.
  SpinIndex = sc::random().range(0, static_cast<int32_t>(SpinValues.size()));
  if (auto* a = animationOf(SpinAnim)) {
    // Paced to come round to the prize's segment as the spin ends.
    float rest = std::fmod(giftAngle(SpinIndex, SpinValues.size()) - wheelAngle(*a) + 360.0f, 360.0f);
    // With the wheel at 30 degrees and the prize at 90, rest is 60, so it turns 7 * 360 + 60 =
    // 2580 degrees in 5 seconds, or 516 a second. Dividing by the normal speed turns that into a
    // rate.
    a->rate = (kGiftSpinTurns * 360.0f + rest) /
              (sc::AnimationController::kSpinDegreesPerSecond * kGiftSpinSeconds);
    a->setEnabled(true);
  }
  // The method is named by a string, so renaming ShowGift means changing this text too.
  schedule("ShowGift", kGiftSpinSeconds);
}

void MainMenuScript::ShowGift() {
  // Paying first puts the prize text in place before the claim panel appears.
  SpinAdd();
  show(SC_GIVEN(ClamPanal));
  if (auto* a = animationOf(SpinAnim)) {
    a->setEnabled(false);
    // The wheel rests on the prize paid, whatever frames the spin was drawn in.
    a->phase = giftAngle(SpinIndex, SpinValues.size()) / sc::AnimationController::kSpinDegreesPerSecond;
    // Undoes the raised rate set by ActualSpin, so the animation is back at normal speed.
    a->rate = 1;
  }
}

void MainMenuScript::SpinAdd() {
  // An index outside the table skips both text and credit, yet the turn below is still used up.
  if (SpinIndex >= 0 && static_cast<size_t>(SpinIndex) < kGifts.size()) {
    const GiftRow& gift = kGifts[static_cast<size_t>(SpinIndex)];
    if (SpinGiftText) SpinGiftText->text = gift.text;
    addCoins(gift.coins);
    showCoins();
  }
  SpinTurn = 1;
  if (auto* b = buttonOf(OutterSpin)) b->interactable = false;
  if (auto* a = animationOf(OutterSpin)) a->setEnabled(false);
}

// Only opens the claim panel; the payment belongs to SpinAdd.
void MainMenuScript::ClamPanalFun() { show(SC_GIVEN(ClamPanal)); }

void MainMenuScript::Reward100() {
  // Records which reward was asked for before the video starts. The coins are not credited here
  // but in GetReward100.
  RewardedVideo = 1;
  if (RewardedAdsScript* ads = RewardedAdsScript::instance.get()) ads->ShowRewardedVideo(RewardedVideo);
}

void MainMenuScript::GetReward100() {
  addCoins(100);
  showCoins();
}

void MainMenuScript::Add50() { showCoins(); }

// ---- rating, links, sound, exit -------------------------------------------------------------

void MainMenuScript::RateUs() {
  hide(SC_GIVEN(MenuPanel));
  show(SC_GIVEN(RateUsPanel));
}

void MainMenuScript::BackRateUs() {
  show(SC_GIVEN(MenuPanel));
  hide(SC_GIVEN(RateUsPanel));
}

// Lights the first `lit` stars and resets the rest, so lowering a rating from 5 to 2 clears stars
// 3 to 5. Exactly one of the two rating panels is left showing.
void MainMenuScript::colourStars(int lit, bool high) {
  for (size_t i = 0; i < Stars.size() && i < 5; ++i)
    if (Stars[i]) Stars[i]->color = static_cast<int>(i) < lit ? kStarLit : kStarUnlit;
  if (high) {
    show(SC_GIVEN(HighRatingPanel));
    hide(SC_GIVEN(LowRatingPanel));
  } else {
    show(SC_GIVEN(LowRatingPanel));
    hide(SC_GIVEN(HighRatingPanel));
  }
}

void MainMenuScript::LowStars1() { colourStars(1, false); }
void MainMenuScript::LowStars2() { colourStars(2, false); }
void MainMenuScript::LowStars3() { colourStars(3, false); }
// Four stars is where the high panel takes over; three or fewer lead to the low one.
void MainMenuScript::HighStars4() { colourStars(4, true); }
void MainMenuScript::HighStars5() { colourStars(5, true); }

void MainMenuScript::RateUsButton() { sc::app().openAddress(links::ownStorePage()); }

void MainMenuScript::More() { sc::app().openAddress(links::developerPage()); }

void MainMenuScript::InHouseAd(std::string URl) { sc::app().openAddress(URl); }

// Named for the state it leaves: pressing the "on" switch mutes the sound and shows the "off"
// switch in its place.
void MainMenuScript::SoundOnButton() {
  show(SC_GIVEN(SoundOff));
  hide(SC_GIVEN(SoundOn));
  // SettingsPanel::change takes volume 0 to mean muted, and sets it back to 1 when a volume
  // setting is raised.
  sc::audio().setVolume(0);
}

void MainMenuScript::SoundOffButton() {
  hide(SC_GIVEN(SoundOff));
  show(SC_GIVEN(SoundOn));
  sc::audio().setVolume(1);
}

void MainMenuScript::Exit() {
  hide(SC_GIVEN(MenuPanel));
  show(SC_GIVEN(ExitPanel));
}

void MainMenuScript::NoExit() {
  show(SC_GIVEN(MenuPanel));
  hide(SC_GIVEN(ExitPanel));
}

void MainMenuScript::YesExit() {
  // System.exit ends the whole process, with 0 as the normal status. On other platforms the press
  // does nothing.
  if (sc::app().onAndroid()) sc::android().callStatic("java.lang.System", "exit", {int32_t{0}});
}

// Names here follow the members' spelling exactly. Internal helpers such as selectCart and
// showCoins, and the counter's private state, are left out of the list.
SC_REGISTER(MainMenuScript) {
  SC_STATIC(Instance);
  SC_STATIC(SpinTurn);
  SC_STATIC(RewardedVideo);
  SC_FIELD(MenuPanel);
  SC_FIELD(CartSelectionPanel);
  SC_FIELD(ModeSelection);
  SC_FIELD(LevelSelectionPanel);
  SC_FIELD(LevelSelectionPanel2);
  SC_FIELD(LoadingPanel);
  SC_FIELD(levelLocks);
  SC_FIELD(levelLocksImage);
  SC_FIELD(levelLocks2);
  SC_FIELD(levelLocksImage2);
  SC_FIELD(ScoreText);
  SC_FIELD(LerpScript);
  SC_FIELD(PosCam);
  SC_FIELD(Cartindex);
  SC_FIELD(MyCarts);
  SC_FIELD(EffectButton);
  SC_FIELD(SelectBtn);
  SC_FIELD(CartNames);
  SC_FIELD(Acceleration);
  SC_FIELD(Speed);
  SC_FIELD(Handling);
  SC_FIELD(SpinPanel);
  SC_FIELD(CoinGain);
  SC_FIELD(ClamPanal);
  SC_FIELD(OutterSpin);
  SC_FIELD(InnerSpin);
  SC_FIELD(SpinAnim);
  SC_FIELD(SpinGiftText);
  SC_FIELD(SpinValues);
  SC_FIELD(SpinIndex);
  SC_FIELD(RateUsPanel);
  SC_FIELD(LowRatingPanel);
  SC_FIELD(HighRatingPanel);
  SC_FIELD(Stars);
  SC_FIELD(SoundOn);
  SC_FIELD(SoundOff);
  SC_FIELD(ExitPanel);
  SC_METHOD(StartWork);
  SC_METHOD(Play);
  SC_METHOD(SelectCart);
  SC_METHOD(BackMode);
  SC_METHOD(Mode1);
  SC_METHOD(Mode2);
  SC_METHOD(BackMode1);
  SC_METHOD(BackMode2);
  SC_METHOD(BackLevelSelect);
  SC_METHOD(OnClickLevel);
  SC_METHOD(OnClickLevel2);
  SC_METHOD(OnClickNextLevel);
  SC_METHOD(OnClickNextLevel2);
  SC_METHOD(LoadLevel);
  SC_METHOD(LoadLevel2);
  SC_METHOD(Load);
  SC_METHOD(Load2);
  SC_METHOD(CartSelect0);
  SC_METHOD(CartSelect1);
  SC_METHOD(CartSelect2);
  SC_METHOD(CartSelect3);
  SC_METHOD(CartSelect4);
  SC_METHOD(CartSelect5);
  SC_METHOD(CartSelect6);
  SC_METHOD(BackCartSelection);
  SC_METHOD(NextCart);
  SC_METHOD(PreviousCart);
  SC_METHOD(StepCart);
  SC_METHOD(Spin);
  SC_METHOD(BackSpin);
  SC_METHOD(ActualSpin);
  SC_METHOD(ShowGift);
  SC_METHOD(SpinAdd);
  SC_METHOD(ClamPanalFun);
  SC_METHOD(Reward100);
  SC_METHOD(GetReward100);
  SC_METHOD(Add50);
  SC_METHOD(RateUs);
  SC_METHOD(BackRateUs);
  SC_METHOD(LowStars1);
  SC_METHOD(LowStars2);
  SC_METHOD(LowStars3);
  SC_METHOD(HighStars4);
  SC_METHOD(HighStars5);
  SC_METHOD(RateUsButton);
  SC_METHOD(More);
  SC_METHOD(InHouseAd);
  SC_METHOD(SoundOnButton);
  SC_METHOD(SoundOffButton);
  SC_METHOD(Exit);
  SC_METHOD(NoExit);
  SC_METHOD(YesExit);
}

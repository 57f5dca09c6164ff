/*
 * Runs the menu from the moment its scene is created until the gameplay canvas takes over. Cart
 * choices change only `Cartindex` and the store; raising `NextButton` makes the next frame redraw
 * the cart list. Play goes from `Play` through the loading panel and `PlayRoutine` to `Gameplay`,
 * which swaps the canvases and starts the current vehicle's engine. The showroom slide is a
 * repeating call that ends itself once the cart arrives. Ad requests are left in `RewardVideo` and
 * paid when a finished video is reported.
 */
#include "variant/MainMenuCode.hpp"

#include <array>
#include <string>

#include "platform/AnimationController.hpp"
#include "platform/Checked.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "platform/Slider.hpp"
#include "platform/TextLabel.hpp"
#include "platform/Vehicle.hpp"
#include "services/Links.hpp"
#include "variant/ButtonCode.hpp"

sc::Ref<MainMenuCode> MainMenuCode::instance;
// Starts true so that the first activation of a program run opens the menu; `onActivate` clears
// it, and later activations show gameplay unless it has been set again.
bool MainMenuCode::isShowMenu = true;
int32_t MainMenuCode::index = 0;
int32_t MainMenuCode::Cartindex = 0;
int32_t MainMenuCode::DefultCarts = 0;
int32_t MainMenuCode::RewardVideo = 0;
int32_t MainMenuCode::CartChk = 0;

namespace {

using sc::hide;
using sc::setShown;
using sc::show;

// Zero-based: the fifth entry of `MyCarts`.
constexpr int32_t kFreshCart = 4;         // the cart shown when the menu opens afresh
constexpr float kPlayWait = 3.0f;         // s of loading panel before play
constexpr float kQuickStartWait = 0.02f;  // s, after a restart
constexpr float kStarStep = 0.5f;         // s between the stars' animation steps
constexpr float kSlideStep = 0.02f;       // s between showroom slide steps
// A slide step covers this speed times the last frame's length: 0.5 units after a frame of 1/60 s,
// 1 unit after one of 1/30 s.
constexpr float kSlideSpeed = 30.0f;      // units per second of frame time
constexpr float kArrived = 1.0f;          // units from the centre
constexpr int32_t kVideoCoins = 100;

// The showroom's line, scene units: carts enter at one end, stand at the centre, leave at the other.
constexpr float kRowY = 0.4f, kRowZ = -14.3f;
// Going forward a cart travels 245 to 205, 40 units; going backward 160.3 to 205, 44.7 units.
constexpr float kCentreX = 205.0f;
constexpr float kEnterForwardX = 245.0f, kEnterBackwardX = 160.3f;
// Targets for the leaving cart, which need not be reached: it is hidden as soon as the arriving
// one is at the centre. Going forward that happens after about 39 units, with the old cart near x
// = 166.
constexpr float kExitForwardX = 160.0f, kExitBackwardX = 245.0f;

constexpr sc::Color kWhite{1, 1, 1, 1};
constexpr sc::Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};
constexpr sc::Color kRatedRed{1, 0, 0, 100.0f / 255};

// The three other apps of the maker, by their configuration keys.
constexpr std::array<const char*, 3> kOtherApps{"otherApp1", "otherApp2", "otherApp3"};

// Shows entry `at` of `list` alone (a bad index hides them all, with a warning).
void showOnly(const std::vector<sc::SceneObject*>& list, int32_t at, std::string_view what) {
  for (auto* o : list) hide(o);
  show(sc::entry(list, at, what));
}
// Like `setText` below, accepts a control that the scene leaves unset and then does nothing.
void setInteractable(sc::PushButton* b, bool on) {
  if (b) b->interactable = on;
}
void setText(sc::TextLabel* t, const std::string& text) {
  if (t) t->text = text;
}
// An absent parent counts as having no children, so loops over `Carts` or `Levels` simply do not
// run.
int32_t childCount(const sc::SceneObject* o) { return o ? static_cast<int32_t>(o->children().size()) : 0; }
sc::Vec3 rowPoint(float x) { return {x, kRowY, kRowZ}; }

}  // namespace

// ---- creation and activation ---------------------------------------------------

void MainMenuCode::onCreate() {
  sc::analytics().customEvent("Version 14");
  // `CartChk` is static, so after a scene reload it still tells whether play was chosen earlier in
  // this run; only then is the stored cart restored.
  if (CartChk == 0) {
    Cartindex = kFreshCart;
  } else if (CartChk == 1) {
    // An empty list gives -1, which is raised to 0 below so that the range keeps its upper end at
    // or above its lower one. A stored index outside the range falls back to cart 0, not to the
    // nearest cart: with 5 carts, a stored 7 becomes 0.
    const int32_t last = static_cast<int32_t>(MyCarts.size()) - 1;
    Cartindex = sc::clampedOr(sc::store().readInt("CartSelect"), 0, last < 0 ? 0 : last, 0, "CartSelect");
    showOnly(MyCarts, Cartindex, "CartSelect");
  }
  NextButton = true;
  loodingTime = kPlayWait;
  instance = this;
  show(environment);
  // Written only when the key is missing, so a player's stored 0 (sound off) survives.
  if (!sc::store().hasKey("Music")) sc::store().writeInt("Music", 1);
  if (sc::store().readInt("RateUs") == 1) markRated();
  setText(SCTotalText, std::to_string(sc::store().readInt("TotalSP")));
  setUpLevelButtons();
  // Cart 0 is marked on each creation, before `quickStart` looks for marked carts, so that search
  // has a match whenever the showroom has a child.
  sc::store().writeInt("Carts0", 1);
  if (DefultCarts == 1) {
    quickStart();
    loodingTime = kQuickStartWait;
  }
  StartWork();
}

// Opens the level buttons: each one becomes pressable, loses its lock and has its animation
// stopped. Afterwards only the last open level's animation is switched on again, so the loop has
// to come first.
void MainMenuCode::setUpLevelButtons() {
  if (!Levels) {
    sc::log().warning("MainMenuCode: no level buttons");
    return;
  }
  if (!sc::store().hasKey("Levels")) sc::store().writeInt("Levels", 0);
  // Every level of the variant is open.
  sc::store().writeInt("Levels", childCount(Levels) - 1);
  const int32_t open = sc::store().readInt("Levels");
  for (int32_t i = 0; i < childCount(Levels) && i <= open; ++i) {
    sc::SceneObject* button = Levels->child(static_cast<size_t>(i));
    if (auto* anim = button->find<sc::AnimationController>()) anim->setEnabled(false);
    if (auto* b = button->find<sc::PushButton>()) b->interactable = true;
    hide(button->child(0));
  }
  if (sc::SceneObject* last = Levels->child(static_cast<size_t>(open)))
    if (auto* anim = last->find<sc::AnimationController>()) anim->setEnabled(true);
}

// Each marked cart hides the whole row before showing itself, so a later match replaces an earlier
// one: with marks on 0 and 2, cart 0 is shown first and cart 2 remains. If none is marked, the row
// stays as it was. Play then starts without any input.
void MainMenuCode::quickStart() {
  // The last marked cart in child order stays shown.
  for (int32_t i = 0; i < childCount(Carts); ++i) {
    if (sc::store().readInt("Carts" + std::to_string(i)) != 1) continue;
    for (auto* c : Carts->children()) c->hide();
    Carts->child(static_cast<size_t>(i))->show();
  }
  Play();
}

// Spends `isShowMenu` when it opens the menu, then applies the stored sound choice to the pictures
// and the volume without writing it back.
void MainMenuCode::onActivate() {
  if (isShowMenu) {
    isShowMenu = false;
    show(menuCanvas);
    hide(gamePlayCanvas);
  } else {
    hide(menuCanvas);
    show(gamePlayCanvas);
  }
  showSound(sc::store().readInt("Music") != 0);
}

// `listening_` remembers that the listener was really added, so that `onTeardown` removes only a
// registration that was made. The ads service is checked again there because it may no longer be
// present.
void MainMenuCode::onFirstRun() {
  if (sc::services().ads) {
    sc::ads().addListener(this);
    listening_ = true;
  }
}

void MainMenuCode::onTeardown() {
  if (listening_ && sc::services().ads) sc::ads().removeListener(this);
  listening_ = false;
}

// Changes made through `NextButton` are drawn here, so several within one frame cost a single
// redraw.
void MainMenuCode::everyFrame() {
  if (NextButton) NextCartShow();
}

// Works in one direction only: it hides the spin button while the main panel is away. Showing it
// again is left to `SpTotal` and `RESettCartSet`.
void MainMenuCode::physicsStep() {
  if (ManinmanuPanal && !ManinmanuPanal->shown() && Spinbtn && Spinbtn->shown()) Spinbtn->hide();
}

// ---- starting play ----------------------------------------------------------------

void MainMenuCode::SelectLevel(int32_t level) {
  sc::store().writeInt("LevelIndex", level);
  CartChk = 1;
}

void MainMenuCode::Play() {
  Loading_Gameplay();
  CartChk = 1;
}

void MainMenuCode::Loading_Gameplay() {
  hide(levelPanal);
  show(LoadingPannel);
  startRoutine(PlayRoutine());
}

// Runs as a routine so that the loading panel stays on screen while the wait passes. With
// `DefultCarts` at 1 there is no wait at all, whatever `loodingTime` holds.
sc::Routine MainMenuCode::PlayRoutine() {
  if (DefultCarts != 1) co_await sc::wait::seconds(loodingTime);
  Gameplay();
}

void MainMenuCode::Gameplay() {
  hide(menuCanvas);
  show(gamePlayCanvas);
  // The menu holds the cart (its keys must not drive it); the level is driven.
  if (sc::Vehicle* v = sc::Vehicle::current.get()) v->startEngine(true);
}

void MainMenuCode::StartWork() { sc::log().line("Cartindex " + std::to_string(Cartindex)); }

// ---- sound --------------------------------------------------------------------------

void MainMenuCode::showSound(bool on) {
  setShown(soundOn, on);
  setShown(soundOn_Gplay, on);
  setShown(soundOff, !on);
  setShown(soundOff_Gplay, !on);
  sc::audio().setVolume(on ? 1.0f : 0.0f);
}

void MainMenuCode::SoundOn() {
  showSound(true);
  sc::store().writeInt("Music", 1);
}

void MainMenuCode::SoundOff() {
  showSound(false);
  sc::store().writeInt("Music", 0);
}

// ---- rating ------------------------------------------------------------------------------

void MainMenuCode::colourStars(int32_t upTo) {
  for (size_t i = 0; i < Stars.size(); ++i)
    if (Stars[i]) Stars[i]->color = static_cast<int32_t>(i) <= upTo ? kYellow : kWhite;
}

void MainMenuCode::markRated() {
  setInteractable(Ratebutton, false);
  if (RateUsText) RateUsText->color = kRatedRed;
}

// A stored rating ends this at once, so the animation never starts for a player who has rated.
void MainMenuCode::RateUs() {
  if (sc::store().readInt("RateUs") == 1) return;
  colourStars(-1);
  scheduleRepeating("FillStar", kStarStep, kStarStep);
}

// Lights one star per call, then uses one extra call to clear the row. With 5 stars, calls at
// `index` 0 to 4 fill them and move `index` to 5; the sixth call turns all white and returns to 0.
// The full row therefore stays lit for one step, and a cycle takes 6 steps, or 3 s.
void MainMenuCode::FillStar() {
  const int32_t stars = static_cast<int32_t>(Stars.size());
  if (sc::inRange(index, Stars.size()) && Stars[static_cast<size_t>(index)])
    Stars[static_cast<size_t>(index)]->color = kYellow;
  if (index < stars) {
    ++index;
  } else {
    colourStars(-1);
    index = 0;
  }
}

void MainMenuCode::StarUp(int32_t num) {
  cancelScheduled("FillStar");
  colourStars(num);
}

void MainMenuCode::StarDown(int32_t num) { StarUp(num); }

// `RateUs` does not reset `index`, and being static it outlives the scene, so it is reset here for
// the next animation to begin at star 0.
void MainMenuCode::CrossRateUs() {
  cancelScheduled("FillStar");
  index = 0;
}

void MainMenuCode::RateUsDown() {
  sc::store().writeInt("RateUs", 1);
  cancelScheduled("FillStar");
  markRated();
}

void MainMenuCode::RateUsUP() {
  sc::store().writeInt("RateUs", 1);
  markRated();
  sc::app().openAddress(links::ownStorePage());
}

// ---- links, exit, coins --------------------------------------------------------------------

void MainMenuCode::openStorePage(const char* appKey) {
  sc::app().openAddress(links::storePage(sc::config().text(appKey)));
}

void MainMenuCode::More() { sc::app().openAddress(links::developerPage()); }

// The in-game panel is used only if the scene has one; otherwise the address is opened even when
// `canOpen` says no.
void MainMenuCode::PrivacyPolicy() {
  const std::string page = links::privacyPage();
  // Without a page that opens, the policy is read in the game, in the main panel's place.
  if (PrivacyPanel && !sc::app().canOpen(page)) {
    hide(ManinmanuPanal);
    show(PrivacyPanel);
  } else {
    sc::app().openAddress(page);
  }
}
void MainMenuCode::OtherApp1() { openStorePage(kOtherApps[0]); }
void MainMenuCode::OtherApp2() { openStorePage(kOtherApps[1]); }
void MainMenuCode::OtherApp3() { openStorePage(kOtherApps[2]); }
void MainMenuCode::InHouseAd(std::string URl) { sc::app().openAddress(URl); }
void MainMenuCode::Exit() {}
void MainMenuCode::No() {}
void MainMenuCode::Yes() { sc::app().quit(); }

// Without a `GragPanal` the spin button is left as it is.
void MainMenuCode::SpTotal() {
  setText(SCTotalText, std::to_string(sc::store().readInt("TotalSP")));
  if (GragPanal) setShown(Spinbtn, !GragPanal->shown());
}

void MainMenuCode::SPVideo100() {
  // The sum saturates, so a balance near the integer limit stops there instead of wrapping to a
  // negative one.
  sc::store().writeInt("TotalSP", sc::saturatingAdd(sc::store().readInt("TotalSP"), kVideoCoins));
  setText(SCTotalText, std::to_string(sc::store().readInt("TotalSP")));
}

// Only notes the request; `onAdFinish` pays the coins once a video has finished.
void MainMenuCode::CPRewardVideo() { RewardVideo = 2; }
void MainMenuCode::ClamPanalFun() { show(ClamPanal); }

void MainMenuCode::clickSound() {
  if (Click) sc::audio().playOnce(Click, transform().position());
}

// ---- cart list ----------------------------------------------------------------------------------

void MainMenuCode::NextCart() {
  const int32_t last = static_cast<int32_t>(MyCarts.size()) - 1;
  Cartindex = Cartindex < last ? Cartindex + 1 : 0;
  NextButton = true;
  show(SelectBtn);
  sc::store().writeInt("CartSelect", Cartindex);
}

void MainMenuCode::PreviousCart() {
  Cartindex = Cartindex > 0 ? Cartindex - 1 : static_cast<int32_t>(MyCarts.size()) - 1;
  NextButton = true;
  show(SelectBtn);
  sc::store().writeInt("CartSelect", Cartindex);
}

// `MyCarts` and `CartsDetails` are parallel lists: the same index must mean the same cart in both.
// Clearing `NextButton` ends the pending redraw; otherwise it would repeat every frame.
void MainMenuCode::NextCartShow() {
  showOnly(MyCarts, Cartindex, "Cartindex");
  showOnly(CartsDetails, Cartindex, "Cartindex");
  show(SelectBtn);
  NextButton = false;
  // While the menu is on screen the cart waits: the arrow keys are the menu's.
  if (menuCanvas && menuCanvas->shown())
    if (sc::SceneObject* cart = sc::entry(MyCarts, Cartindex, "Cartindex"))
      if (auto* v = cart->find<sc::Vehicle>()) v->killEngine();
}

void MainMenuCode::StartCartSet() {
  hide(Spinbtn);
  Cartindex = 0;
  sc::store().writeInt("CartSelect", 0);
  NextButton = true;
}

// `CartSelect` is not written here, so the stored choice stays. The showroom shows the child at
// index 2, whatever `Cartindex` says.
void MainMenuCode::RESettCartSet() {
  show(Spinbtn);
  Cartindex = 0;
  if (!Carts) return;
  for (size_t i = 0; i < Carts->children().size(); ++i) Carts->children()[i]->setShown(i == 2);
}

// Carries the showroom's index over to the cart list, which relies on both holding the carts in
// the same order.
void MainMenuCode::SelectShownCart() {
  sc::store().writeInt("CartSelect", Cartindex);
  NextButton = true;
}

// ---- showroom ------------------------------------------------------------------------------------

void MainMenuCode::Next(bool next) {
  const int32_t n = childCount(Carts);
  if (n == 0) return;
  // A stored or scene index beyond the showroom starts over from its first cart.
  Cartindex = sc::clampedOr(Cartindex, 0, n - 1, 0, "Cartindex");
  sc::SceneObject* arriving = nullptr;
  if (next) {
    Cartindex = Cartindex < n - 1 ? Cartindex + 1 : 0;
    arriving = Carts->child(static_cast<size_t>(Cartindex));
    arriving->transform().setPosition(rowPoint(kEnterForwardX));
    scheduleRepeating("Next", kSlideStep, kSlideStep);
  } else {
    Cartindex = Cartindex != 0 ? Cartindex - 1 : n - 1;
    arriving = Carts->child(static_cast<size_t>(Cartindex));
    arriving->transform().setPosition(rowPoint(kEnterBackwardX));
    scheduleRepeating("Back", kSlideStep, kSlideStep);
  }
  arriving->show();
  if (sc::store().readInt("Carts" + std::to_string(Cartindex)) == 1) {
    show(SelectCart);
    setText(CartPriceText, "FREE");
  }
  // The bars follow from the cart's position alone: cart 0 gets 0.1, 0.15 and 0.2, cart 4 gets
  // 0.5, 0.75 and 1.0.
  const float c = static_cast<float>(Cartindex + 1);
  if (Acccleration) Acccleration->value = 0.1f * c;
  if (Speed) Speed->value = 0.15f * c;
  if (Handling) Handling->value = 0.2f * c;
  // Both arrows stay off until the cart arrives. A second press during the slide would change
  // `Cartindex`, and the steps would then take the wrong cart for the leaving one.
  setInteractable(BackBtn, false);
  setInteractable(nextBtn, false);
}

void MainMenuCode::slideStep(int32_t leaving, float exitX, std::string_view stepName) {
  sc::SceneObject* arriving = Carts ? Carts->child(static_cast<size_t>(Cartindex)) : nullptr;
  sc::SceneObject* old = Carts ? Carts->child(static_cast<size_t>(leaving)) : nullptr;
  // With no cart to bring in, the repetition has to be cancelled here, since the arrival test that
  // normally ends it is never reached.
  if (!arriving) {
    cancelScheduled(stepName);
    return;
  }
  const sc::Vec3 centre = rowPoint(kCentreX);
  // Arrival is a distance below 1 unit, not an exact match. Cancelling stops later calls only:
  // this one still makes its move below, so the cart may come to rest slightly short of the
  // centre.
  if (glm::length(arriving->transform().position() - centre) < kArrived) {
    // In a showroom of one cart the arriving and the leaving cart are the same object; without
    // this test, and the one below, it would be hidden or pulled toward the exit.
    if (old != arriving) hide(old);
    setInteractable(BackBtn, true);
    setInteractable(nextBtn, true);
    cancelScheduled(stepName);
  }
  // Tied to the last frame's length, not to the step interval.
  const float step = kSlideSpeed * sc::time().frameTime();
  sc::Transform& in = arriving->transform();
  in.setPosition(sc::moveTowards(in.position(), centre, step));
  if (old && old != arriving) {
    sc::Transform& out = old->transform();
    out.setPosition(sc::moveTowards(out.position(), rowPoint(exitX), step));
  }
}

// The leaving cart is the one before `Cartindex`, wrapping as the arrow did: with 5 carts and
// `Cartindex` 0 it is cart 4.
void MainMenuCode::Next() {
  const int32_t n = childCount(Carts);
  slideStep(Cartindex == 0 ? n - 1 : Cartindex - 1, kExitForwardX, "Next");
}

// Mirror of the forward step: the leaving cart is the one after `Cartindex`, so with 5 carts and
// `Cartindex` 4 it is cart 0.
void MainMenuCode::Back() {
  const int32_t n = childCount(Carts);
  slideStep(Cartindex == n - 1 ? 0 : Cartindex + 1, kExitBackwardX, "Back");
}

void MainMenuCode::PoPPOP1() { show(SelectCart); }

// ---- rewarded videos ----------------------------------------------------------------------------------

void MainMenuCode::onAdReady(std::string_view) {}
void MainMenuCode::onAdError(std::string_view) {}
void MainMenuCode::onAdStart(std::string_view) {}

void MainMenuCode::onAdFinish(std::string_view, sc::AdResult result) {
  // A video that ends in any other way pays nothing and leaves the request recorded.
  if (result != sc::AdResult::Finished) return;
  // Pays what was asked for, once: the request is used up by the video that answered it.
  const int32_t asked = RewardVideo;
  // Cleared before paying, so a second finished report without a new request finds 0 and pays
  // nothing.
  RewardVideo = 0;
  if (asked == 1) {
    if (ButtonCode* level = ButtonCode::Instance.get()) level->x2Vedio();
  } else if (asked == 2) {
    SPVideo100();
    ClamPanalFun();
  }
}

// The names passed to `scheduleRepeating` and `cancelScheduled` ("FillStar", "Next", "Back") are
// plain strings matching methods registered here, so the compiler does not notice when a rename
// misses one of them.
SC_REGISTER(MainMenuCode) {
  SC_STATIC(instance);
  SC_STATIC(isShowMenu);
  SC_STATIC(index);
  SC_STATIC(Cartindex);
  SC_STATIC(DefultCarts);
  SC_STATIC(RewardVideo);
  SC_STATIC(CartChk);
  SC_FIELD(ManinmanuPanal);
  SC_FIELD(GragPanal);
  SC_FIELD(ClamPanal);
  SC_FIELD(PrivacyPanel);
  SC_FIELD(LoadingPannel);
  SC_FIELD(menuCanvas);
  SC_FIELD(gamePlayCanvas);
  SC_FIELD(environment);
  SC_FIELD(soundOn);
  SC_FIELD(soundOff);
  SC_FIELD(soundOn_Gplay);
  SC_FIELD(soundOff_Gplay);
  SC_FIELD(levelPanal);
  SC_FIELD(Stars);
  SC_FIELD(Ratebutton);
  SC_FIELD(RateUsText);
  SC_FIELD(SCTotalText);
  SC_FIELD(Click);
  SC_FIELD(Levels);
  SC_FIELD(Spinbtn);
  SC_FIELD(loodingTime);
  SC_FIELD(MyCarts);
  SC_FIELD(CartsDetails);
  SC_FIELD(SelectBtn);
  SC_FIELD(Carts);
  SC_FIELD(SelectCart);
  SC_FIELD(CartPriceText);
  SC_FIELD(Acccleration);
  SC_FIELD(Speed);
  SC_FIELD(Handling);
  SC_FIELD(nextBtn);
  SC_FIELD(BackBtn);
  SC_FIELD(NextButton);
  SC_METHOD(SelectLevel);
  SC_METHOD(Play);
  SC_METHOD(Loading_Gameplay);
  SC_METHOD(PlayRoutine);
  SC_METHOD(Gameplay);
  SC_METHOD(StartWork);
  SC_METHOD(SoundOn);
  SC_METHOD(SoundOff);
  SC_METHOD(RateUs);
  SC_METHOD(FillStar);
  SC_METHOD(StarUp);
  SC_METHOD(StarDown);
  SC_METHOD(CrossRateUs);
  SC_METHOD(RateUsDown);
  SC_METHOD(RateUsUP);
  SC_METHOD(More);
  SC_METHOD(PrivacyPolicy);
  SC_METHOD(OtherApp1);
  SC_METHOD(OtherApp2);
  SC_METHOD(OtherApp3);
  SC_METHOD(InHouseAd);
  SC_METHOD(Exit);
  SC_METHOD(No);
  SC_METHOD(Yes);
  SC_METHOD(SpTotal);
  SC_METHOD(SPVideo100);
  SC_METHOD(CPRewardVideo);
  SC_METHOD(ClamPanalFun);
  SC_METHOD(clickSound);
  SC_METHOD(NextCart);
  SC_METHOD(PreviousCart);
  SC_METHOD(NextCartShow);
  SC_METHOD(StartCartSet);
  SC_METHOD(RESettCartSet);
  SC_METHOD(SelectShownCart);
  // `Next` has two overloads, so its name alone is ambiguous and each is registered with its
  // signature: the arrow's takes a bool, the repeated step's takes nothing.
  SC_OVERLOAD(Next, void(bool));
  SC_OVERLOAD(Next, void());
  SC_METHOD(Back);
  SC_METHOD(PoPPOP1);
}

#pragma once
// The single-scene variant's menu: the menu canvas, the sound switch, the
// star rating, links and exit, the cart list and the showroom. Its static
// fields live for the program run and carry the flow across reloads of the
// variant's scene: whether it opens on the menu or straight on the gameplay
// canvas, and which cart is driven.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdsService.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"

namespace sc {
class SceneObject;
class Picture;
class PushButton;
class TextLabel;
class Slider;
class Sound;
}  // namespace sc

class MainMenuCode : public sc::Component, public sc::AdsListener {
  SC_COMPONENT(MainMenuCode)
 public:
  // ---- program-run state ------------------------------------------------
  static sc::Ref<MainMenuCode> instance;  // the menu component of the current scene; set at creation
  static bool isShowMenu;                 // the next activation opens the menu canvas (true) or gameplay
  static int32_t index;                   // position of the rating star animation
  static int32_t Cartindex;               // current cart, in the cart list and the showroom
  static int32_t DefultCarts;             // 1: a newly created scene starts play at once
  static int32_t RewardVideo;             // last rewarded-video request: 1 double reward, 2 menu coins
  static int32_t CartChk;                 // 0: menu opened afresh (cart 4); 1: a level was chosen

  // ---- menu canvas ---------------------------------------------------------
  sc::SceneObject* ManinmanuPanal = nullptr;
  sc::SceneObject* GragPanal = nullptr;
  sc::SceneObject* ClamPanal = nullptr;
  sc::SceneObject* PrivacyPanel =
      nullptr;  // the policy read in the game when no page can be opened; may be none
  sc::SceneObject* LoadingPannel = nullptr;
  sc::SceneObject* menuCanvas = nullptr;
  sc::SceneObject* gamePlayCanvas = nullptr;
  sc::SceneObject* environment = nullptr;
  sc::SceneObject* soundOn = nullptr;
  sc::SceneObject* soundOff = nullptr;
  sc::SceneObject* soundOn_Gplay = nullptr;
  sc::SceneObject* soundOff_Gplay = nullptr;
  sc::SceneObject* levelPanal = nullptr;
  std::vector<sc::Picture*> Stars;
  sc::PushButton* Ratebutton = nullptr;
  sc::TextLabel* RateUsText = nullptr;
  sc::TextLabel* SCTotalText = nullptr;
  sc::Sound* Click = nullptr;
  sc::SceneObject* Levels = nullptr;  // one child per level button; each child's child 0 is its lock
  sc::SceneObject* Spinbtn = nullptr;
  float loodingTime = 3;  // s the loading panel shows before play

  // ---- cart list and showroom ------------------------------------------------
  std::vector<sc::SceneObject*> MyCarts;
  std::vector<sc::SceneObject*> CartsDetails;
  sc::SceneObject* SelectBtn = nullptr;
  sc::SceneObject* Carts = nullptr;  // the showroom: one child per cart
  sc::SceneObject* SelectCart = nullptr;
  sc::TextLabel* CartPriceText = nullptr;
  sc::Slider* Acccleration = nullptr;
  sc::Slider* Speed = nullptr;
  sc::Slider* Handling = nullptr;
  sc::PushButton* nextBtn = nullptr;
  sc::PushButton* BackBtn = nullptr;
  bool NextButton = false;  // a cart list redraw is pending

  void onCreate() override;
  void onActivate() override;
  void onFirstRun() override;
  void onTeardown() override;
  void everyFrame() override;
  void physicsStep() override;

  // ---- starting play ---------------------------------------------------------
  /// Level button: the level to play is `index` (zero-based).
  void SelectLevel(int32_t index);
  /// Starts play: the loading panel, then the gameplay canvas.
  void Play();
  /// Shows the loading panel and starts the play routine.
  void Loading_Gameplay();
  /// Waits `loodingTime` s (not on a quick start), then switches to the gameplay canvas.
  sc::Routine PlayRoutine();
  /// Hides the menu canvas and shows the gameplay canvas.
  void Gameplay();
  /// Writes the current cart index to the log.
  void StartWork();

  // ---- sound, rating, links, exit, coins -----------------------------------------
  /// Sound on: both sound-on pictures, "Music" = 1, volume 1.
  void SoundOn();
  /// Sound off: both sound-off pictures, "Music" = 0, volume 0.
  void SoundOff();
  /// Starts the stars' animation unless the player has rated.
  void RateUs();
  /// One step of the stars' animation (every 0.5 s).
  void FillStar();
  /// A star was touched: stars 0 to `num` light up and the animation stops.
  void StarUp(int32_t num);
  /// The same as StarUp.
  void StarDown(int32_t num);
  /// Closes the rating panel: the animation stops and starts from star 0 next time.
  void CrossRateUs();
  /// A low rating: rated, the rate button goes dim.
  void RateUsDown();
  /// A high rating: rated, the rate button goes dim, this app's store page opens.
  void RateUsUP();
  /// Opens the developer's store page.
  void More();
  /// Opens the privacy-policy page.
  void PrivacyPolicy();
  /// Open the store pages of the maker's three other apps.
  void OtherApp1();
  void OtherApp2();
  void OtherApp3();
  /// Opens the page at `URl`.
  void InHouseAd(std::string URl);
  /// The exit dialog opened: nothing of its own.
  void Exit();
  /// Exit declined: nothing of its own.
  void No();
  /// Exit confirmed: the application quits.
  void Yes();
  /// Shows the coin balance, and the spin button unless the garage is open.
  void SpTotal();
  /// A finished coin video: 100 coins.
  void SPVideo100();
  /// Records a menu coin-video request.
  void CPRewardVideo();
  /// Shows the claim panel.
  void ClamPanalFun();
  /// Plays the click sound once.
  void clickSound();

  // ---- cart list ---------------------------------------------------------------
  /// Cart list: the next cart (wraps to 0), stored under "CartSelect".
  void NextCart();
  /// Cart list: the previous cart (wraps to the last), stored under "CartSelect".
  void PreviousCart();
  /// Redraws the cart list: only entry `Cartindex` and its details are shown.
  void NextCartShow();
  /// Opens the cart list on cart 0.
  void StartCartSet();
  /// Leaves the cart list: cart 0, the showroom shows its third cart.
  void RESettCartSet();
  /// The showroom's select: the cart shown becomes the cart list's choice ("CartSelect").
  void SelectShownCart();

  // ---- showroom --------------------------------------------------------------------
  /// Showroom arrow: slides the next (true) or previous (false) cart in.
  void Next(bool next);
  /// One step of the forward slide (every 0.02 s until the cart arrives).
  void Next();
  /// One step of the backward slide (every 0.02 s until the cart arrives).
  void Back();
  /// Shows the showroom's select control.
  void PoPPOP1();

  // ---- ads service listener: pays the video that was asked for ----------------------
  void onAdReady(std::string_view placement) override;
  void onAdError(std::string_view message) override;
  void onAdStart(std::string_view placement) override;
  void onAdFinish(std::string_view placement, sc::AdResult result) override;

 private:
  void setUpLevelButtons();
  void quickStart();
  void showSound(bool on);
  void markRated();
  void colourStars(int32_t upTo);
  void openStorePage(const char* appKey);
  /// One slide step: the arriving cart toward the centre, the leaving one toward `exitTo`.
  void slideStep(int32_t leaving, float exitX, std::string_view stepName);
  bool listening_ = false;
};

#pragma once
// The campaign menu's controller: panels, modes, level buttons, the cart
// garage, the gift spin, coin gifts, rating, sound, links and exit.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"

namespace sc {
class SceneObject;
class TextLabel;
class Slider;
class Picture;
}  // namespace sc

class MainMenuScript : public sc::Component {
  SC_COMPONENT(MainMenuScript)
 public:
  // ---- program-run state ------------------------------------------------
  static sc::Ref<MainMenuScript> Instance;  // the menu controller of the loaded menu scene
  static int32_t SpinTurn;                  // 1 once the gift spin has paid out this run
  static int32_t RewardedVideo;             // last rewarded-video request: 1 menu coins, 2 level reward

  // ---- navigation and level selection -------------------------------------
  sc::SceneObject* MenuPanel = nullptr;
  sc::SceneObject* CartSelectionPanel = nullptr;
  sc::SceneObject* ModeSelection = nullptr;
  sc::SceneObject* LevelSelectionPanel = nullptr;
  sc::SceneObject* LevelSelectionPanel2 = nullptr;
  sc::SceneObject* LoadingPanel = nullptr;
  std::vector<sc::SceneObject*> levelLocks;
  std::vector<sc::SceneObject*> levelLocksImage;
  std::vector<sc::SceneObject*> levelLocks2;
  std::vector<sc::SceneObject*> levelLocksImage2;
  sc::TextLabel* ScoreText = nullptr;
  sc::SceneObject* LerpScript = nullptr;
  std::vector<sc::SceneObject*> PosCam;  // 0-6 garage views, 7 main menu view

  // ---- garage -------------------------------------------------------------
  int32_t Cartindex = 0;
  std::vector<sc::SceneObject*> MyCarts;  // 0-6 the carts, 7 the menu cart
  std::vector<sc::SceneObject*> EffectButton;
  sc::SceneObject* SelectBtn = nullptr;
  sc::TextLabel* CartNames = nullptr;
  sc::Slider* Acceleration = nullptr;
  sc::Slider* Speed = nullptr;
  sc::Slider* Handling = nullptr;

  // ---- spin panels and gifts ----------------------------------------------
  sc::SceneObject* SpinPanel = nullptr;
  sc::SceneObject* ClamPanal = nullptr;
  sc::SceneObject* OutterSpin = nullptr;  // the menu's spin button: button and animation
  sc::SceneObject* InnerSpin = nullptr;   // the gift spin's start button: button and animation
  sc::SceneObject* SpinAnim = nullptr;    // turns the gift wheel
  sc::TextLabel* SpinGiftText = nullptr;
  std::vector<std::string> SpinValues;  // gift wheel labels; only the count is used
  int32_t SpinIndex = 0;

  // ---- rating, sound, exit ------------------------------------------------
  sc::SceneObject* RateUsPanel = nullptr;
  sc::SceneObject* LowRatingPanel = nullptr;
  sc::SceneObject* HighRatingPanel = nullptr;
  std::vector<sc::Picture*> Stars;
  sc::SceneObject* SoundOn = nullptr;
  sc::SceneObject* SoundOff = nullptr;
  sc::SceneObject* ExitPanel = nullptr;

  void onFirstRun() override;

  /// Opens the level buttons the stored progress allows.
  void StartWork();

  // Panel navigation.
  void Play();
  void SelectCart();
  void BackMode();
  void Mode1();
  void Mode2();
  void BackMode1();
  void BackMode2();
  void BackLevelSelect();

  // Starting a level; `Level` is 1-20.
  void OnClickLevel(int32_t Level);
  void OnClickLevel2(int32_t Level);
  void OnClickNextLevel();
  void OnClickNextLevel2();

  /// Load routines: 2 s of game time, then "Scene_1" at the next frame start, polled each frame.
  sc::Routine LoadLevel(int32_t levelToLoad);
  sc::Routine LoadLevel2(int32_t levelToLoad);
  sc::Routine Load();
  sc::Routine Load2();

  // Garage.
  void CartSelect0();
  void CartSelect1();
  void CartSelect2();
  void CartSelect3();
  void CartSelect4();
  void CartSelect5();
  void CartSelect6();
  void BackCartSelection();
  void NextCart();
  void PreviousCart();
  /// The garage's arrows: steps `step` (+1 or -1) to the next cart and shows it with its name and stats.
  void StepCart(int32_t step);

  // Spin panel, gift spin and coin gifts.
  void Spin();
  void BackSpin();
  /// Starts the gift spin; the wheel is paced to reach the prize's segment in 5 s.
  void ActualSpin();
  /// Ends the gift spin: pays it, shows the claim panel and rests the wheel on the prize's segment.
  void ShowGift();
  void SpinAdd();
  void ClamPanalFun();
  void Reward100();
  /// Credits 100 coins after a finished rewarded video.
  void GetReward100();
  /// Refreshes the coin text after a share reward was credited.
  void Add50();

  // Rating, links, sound, exit.
  void RateUs();
  void BackRateUs();
  void LowStars1();
  void LowStars2();
  void LowStars3();
  void HighStars4();
  void HighStars5();
  void RateUsButton();
  void More();
  void InHouseAd(std::string URl);
  void SoundOnButton();
  void SoundOffButton();
  void Exit();
  void NoExit();
  void YesExit();

  /// Writes the balance into the coin counter; a rise shows "+N" in `CoinGain` for 2 s.
  void showCoins();

  sc::TextLabel* CoinGain = nullptr;  // the "+N" beside the coin counter; its object is shown while it tells

 private:
  void selectCart(int n);
  void colourStars(int lit, bool high);
  sc::Routine hideCoinGain(int32_t serial);
  sc::Routine loadLevelScene();

  int32_t shownCoins_ = -1;  // the balance last written into the counter; -1 before the first
  int32_t gainSerial_ = 0;   // the notice now showing; an older one's wait hides nothing
};

#pragma once
// The controller of the level scene: reads mode, level and cart at load,
// shows the level, and is the hub the call, route, walk and countdown use.

#include <cstdint>
#include <string>
#include <vector>

#include "level/LevelController.hpp"
#include "platform/AnimationController.hpp"
#include "platform/Asset.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/SceneObject.hpp"
#include "platform/TextLabel.hpp"
#include "platform/Vehicle.hpp"

class LevelPlayScript;

class LevelManager : public sc::Component, public LevelController {
  SC_COMPONENT(LevelManager)
 public:
  /// The controller of the current level scene; none once that scene is left.
  static sc::Ref<LevelManager> Instance;

  std::vector<sc::AnimationController*> CartsAnimal;
  std::vector<sc::Vehicle*> Cars;
  sc::SceneObject* GamePlayPanel = nullptr;
  sc::SceneObject* SoundOn = nullptr;
  sc::SceneObject* SoundOff = nullptr;
  sc::SceneObject* JingleBell = nullptr;
  sc::SceneObject* BgSound = nullptr;
  sc::SceneObject* EnoughCoin = nullptr;
  sc::SceneObject* callpanel = nullptr;
  sc::SceneObject* CallBack =
      nullptr;  // "they will call back": from a decline until the call comes again; may be none
  sc::SceneObject* LoadingPanel = nullptr;
  sc::SceneObject* timeObj = nullptr;
  sc::SceneObject* timerScript = nullptr;
  sc::SceneObject* CameraPannel = nullptr;
  sc::SceneObject* PausePannel = nullptr;
  sc::SceneObject* Complete_Panel = nullptr;
  sc::SceneObject* OverPanel = nullptr;
  std::vector<sc::SceneObject*> BrakeLights;
  std::vector<sc::SceneObject*> Carts;
  std::vector<sc::SceneObject*> Levels;
  std::vector<sc::SceneObject*> Levels2;
  std::vector<sc::SceneObject*> ArrowTrigger;
  std::vector<sc::SceneObject*> ArrowTrigger2;
  std::vector<sc::SceneObject*> ArrowQuad;
  std::vector<sc::SceneObject*> ArrowQuad2;
  std::vector<sc::SceneObject*> CameraButton;
  sc::TextLabel* CallingKid = nullptr;
  sc::TextLabel* Levelreward = nullptr;
  sc::TextLabel* TimeReward = nullptr;
  sc::TextLabel* TotalReward = nullptr;
  std::vector<std::string> KidNames;
  bool OnlyOnce = false;
  sc::Material* kidMaterial = nullptr;
  std::vector<sc::Texture*> kidsTexture;
  int32_t getLevel = 0;
  int32_t getLevel2 = 0;
  int32_t count = 0;
  int32_t NamesNum = 0;
  sc::SceneObject* SkipConfirm = nullptr;  // asks before a paid skip; its yes runs SkipLevel

  void onCreate() override;
  void onFirstRun() override;

  bool levelRunning() const override { return OnlyOnce; }
  sc::SceneObject* callPanel() const override { return callpanel; }
  /// Cart "CartNo" of `Carts`.
  sc::SceneObject* drivenCart() const override;

  // ---- called by the call, route, walk and countdown components ----------
  /// Shows (true) or hides (false) the call panel.
  void CallPanelStatus(bool status) override;
  /// Shows or hides the loading panel.
  void LoadingPanelStatus(bool stats) override;
  /// Shows the timer display and the countdown object; the countdown starts.
  void DisplayTime() override;
  /// Reveals the Parking-mode route once Santa has boarded.
  void RecieveCall2() override;
  /// Starts the jingle and silences the background music.
  void jingel() override;
  /// Ends the jingle and brings the background music back.
  void Sound() override;

  // ---- bound to the buttons of the level scene ---------------------------
  /// Answers the call and reveals the Delivery-mode route.
  void RecieveCall();
  /// Declines the call; it comes back later.
  void BusyCall();
  /// Race pressed: the animals start running.
  void RaceDown();
  /// Race released: nothing.
  void RaceUp();
  /// Brake pressed: the brake lights go on.
  void BrakeDown();
  /// Brake released: the brake lights go off.
  void BrakeUp();
  /// Toggles the camera controls.
  void Camera();
  /// Pauses a running level.
  void Pause();
  /// Resumes from the pause panel.
  void Resume();
  /// Mutes the game.
  void SoundOnButton();
  /// Unmutes the game.
  void SoundOffButton();
  /// Opens the store page `URl` of another app.
  void InHouseAd(std::string URl);
  /// Shows `notice`, waits 5 s of game time and hides it again.
  sc::Routine ShowNotice(sc::SceneObject* notice);

  // ---- endings, rewards and the ways out --------------------------------
  /// Completes a running level: panel, progress, rewards and coins.
  void ShowLevelCompleted() override;
  /// Fails a running level: the failure panel opens.
  void ShowLevelFailed() override;
  /// Pays 100 coins to move on to the next level.
  void SkipLevel();
  /// The skip buttons: asks whether to pay for the skip.
  void AskSkip();
  /// Puts the skip question away (its no, and its yes before the skip).
  void CloseAskSkip();
  /// Records that the completion panel's reward video was asked for.
  void RewardedVedio();
  /// Pays a finished reward video: 100 more level reward (and coins).
  void x2Vedio();
  /// Loads the level scene again at once.
  void Restart();
  /// Goes back to the menu 1 s later.
  void MainMenu();
  /// Loads the menu scene.
  void MainLoad();
  /// Moves on to the next level 1 s later.
  void Next();
  /// Raises the level number and loads the next level, or the menu after the last.
  void NextLoad();

  /// The reward of level `n` for finishing it, in coins.
  static int32_t levelRewardFor(int32_t n);
  /// The time reward of level `n`, in coins.
  static int32_t timeRewardFor(int32_t n);

 private:
  sc::SceneObject* selectedCart() const;
  LevelPlayScript* deliveryCall() const;
  /// Marks a scene load as pending; false when one already is (the press does nothing).
  bool beginLeaving();

  bool leaving_ = false;         // a panel button has begun leaving the scene
  bool paused_ = false;          // the pause panel is up
  bool completionHeld_ = false;  // the delivery arrived during the pause: it completes at the resume
};

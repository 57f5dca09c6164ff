#pragma once
// The single-scene variant's gameplay controller, on the gameplay canvas:
// sets the chosen level up each time the canvas is shown, answers the
// canvas's controls and the level's events, and reloads the variant's
// scene to restart, skip, go on or go back to the menu.

#include <cstdint>
#include <vector>

#include "level/LevelController.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"

namespace sc {
class AnimationController;
class Material;
class SceneObject;
class TextLabel;
class Texture;
class Vehicle;
}  // namespace sc

class ButtonCode : public sc::Component, public LevelController {
  SC_COMPONENT(ButtonCode)
 public:
  /// The variant's scene name, which the controller reloads.
  static constexpr const char* kSceneName = "Variant";

  /// The controller of the current variant scene; set when it first runs.
  static sc::Ref<ButtonCode> Instance;

  std::vector<sc::AnimationController*> CartsAnimal;
  std::vector<sc::Vehicle*> Cars;
  sc::SceneObject* PausePannel = nullptr;
  sc::SceneObject* OverPanel = nullptr;
  sc::SceneObject* CameraPannel = nullptr;
  sc::SceneObject* CameraButton = nullptr;
  sc::SceneObject* Loading_Panel = nullptr;
  sc::SceneObject* Complete_Panel = nullptr;
  sc::SceneObject* InHousePanal = nullptr;
  sc::SceneObject* menuCanvas = nullptr;
  sc::SceneObject* gameplayCanvas = nullptr;
  sc::SceneObject* timeObj = nullptr;
  sc::SceneObject* timerScript = nullptr;
  sc::SceneObject* callpanel = nullptr;
  sc::SceneObject* CallBack =
      nullptr;  // "they will call back": from a decline until the call comes again; may be none
  sc::SceneObject* PlayerArow = nullptr;
  sc::SceneObject* EnoughCoin = nullptr;
  int32_t count = 0;      // 1 while the second camera view is shown
  bool OnlyOnce = false;  // the level runs
  int32_t index = 0;      // the level played (zero-based), read at activation
  std::vector<sc::SceneObject*> AllCarts;
  std::vector<sc::SceneObject*> Levels;
  std::vector<sc::SceneObject*> levelPoints;
  std::vector<sc::SceneObject*> levelGifts;
  std::vector<sc::SceneObject*> levelArrows;
  sc::Material* kidMaterial = nullptr;
  std::vector<sc::Texture*> kidsTexture;
  sc::TextLabel* Levelreward = nullptr;
  sc::TextLabel* TimeReward = nullptr;
  sc::TextLabel* TotalReward = nullptr;

  void onActivate() override;
  void onFirstRun() override;
  void everyFrame() override;

  // ---- the level controller the call, countdown and route report to (LevelController) ----
  bool levelRunning() const override { return OnlyOnce; }
  sc::SceneObject* callPanel() const override { return callpanel; }
  sc::SceneObject* drivenCart() const override;  // the current vehicle's object
  void CallPanelStatus(bool status) override;
  void LoadingPanelStatus(bool stats) override;
  void DisplayTime() override;
  void ShowLevelCompleted() override;  // panel, progress, rewards and coins; held while paused
  void ShowLevelFailed() override;

  // ---- bound to the gameplay canvas ----------------------------------------------
  /// Race pressed: the animals run while a cart moves (speed >= 1 unit/s).
  void RaceDown();
  /// Race released: nothing.
  void RaceUp();
  /// Pauses a running level.
  void Pause();
  /// Resumes: an open call is put away and comes back later.
  void Resume();
  /// Reloads the variant's scene on the same level.
  void Restart();
  /// Goes back to the menu 1 s later.
  void MainMenu();
  /// Reloads the variant's scene on the menu canvas.
  void Load_scene();
  /// Toggles the second camera view.
  void Camera();
  /// Answers the call: the route, the gift and the arrow appear.
  void RecieveCall();
  /// Declines the call; it comes back later.
  void BusyCall();
  /// Continue from the completion panel: the next level, or the menu after the last.
  void PlayLevelComplete();
  /// Pays 100 coins to skip to the next level.
  void SkipLevel();
  /// Hides the loading panel.
  void LoadingPanel();
  /// Records a double-reward video request.
  void RewardedVedio();
  /// A finished double-reward video: the level reward doubles.
  void x2Vedio();
  /// No effect.
  void PlayLevel();
  /// No effect.
  void LevelQuit();
  /// Shows `notice`, waits 5 s of game time and hides it again.
  sc::Routine ShowNotice(sc::SceneObject* notice);

 private:
  void advanceProgress(bool catchUp);
  void payRewards();
  sc::SceneObject* levelObject() const;
  bool leaving_ = false;         // a reload is on its way: the panels' buttons are spent
  bool paused_ = false;          // between Pause and Resume
  bool completionHeld_ = false;  // the delivery arrived during the pause: it completes at the resume
};

#pragma once
// What the call, countdown, route and walk components of a level report to:
// the controller of the scene they live in. The campaign's level scene has
// LevelManager, the single-scene variant has ButtonCode; both implement this,
// so one set of level components serves both scenes.

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class LevelController {
 public:
  virtual ~LevelController() = default;

  /// Whether the level runs (not paused, not completed, not failed).
  virtual bool levelRunning() const = 0;
  /// The call panel, or null when the scene has none.
  virtual sc::SceneObject* callPanel() const = 0;
  /// The cart object the player drives now, or null.
  virtual sc::SceneObject* drivenCart() const = 0;

  /// Shows (true) or hides (false) the call panel.
  virtual void CallPanelStatus(bool status) = 0;
  /// Shows or hides the loading panel.
  virtual void LoadingPanelStatus(bool stats) = 0;
  /// Shows the timer display and the countdown object; the countdown starts.
  virtual void DisplayTime() = 0;
  /// Completes a running level.
  virtual void ShowLevelCompleted() = 0;
  /// Fails a running level.
  virtual void ShowLevelFailed() = 0;
  /// The delivery's jingle starts (controllers without music of their own do nothing).
  virtual void jingel() {}
  /// The jingle ends.
  virtual void Sound() {}
  /// Santa has boarded the cart (Parking mode only).
  virtual void RecieveCall2() {}
};

/// The level controller of the scene `from` lives in; null, with a warning, when it has none.
LevelController* levelControllerOf(const sc::Component& from);

#pragma once
// The autopilot plays the game as a person would, through the same inputs,
// for tests and as a demo (`--autoplay`, the driver's `autopilot on|off`).
//
// It sees what the screen shows and nothing more: the shown buttons a
// finger can reach (ButtonFinder), the current cart, the checkpoint the
// guidance arrow points at (PointCollection's static ArrowRotationTarget,
// read by name through the type registry) and the shown delivery point (an
// object with a "TriggerPathComplete" whose trigger box is on). It acts only
// by clicking buttons and by giving the cart game-controller input through
// DrivingInput; it never reads or writes the store or calls game code.
//
//   - menu: play, select the cart, Delivery mode, then the first open level
//     (on a Parking-mode level panel, the first open Parking level);
//   - level: answers the call, drives to the current checkpoint, then to the
//     delivery point, and holds the brake whenever there is nothing to drive
//     to (before the call, while Santa walks to the cart, after the delivery);
//   - result: waits; with continueAfterResult it presses next on the
//     completion panel and restart on the failure panel.
// A person needs a moment to see a button: one is pressed only after it has
// been the one to press for kReactionSeconds; and waits to see what a press
// did: the same button is not pressed again within kRepeatSeconds.

#include <string>
#include <vector>

#include "app/autopilot/ButtonFinder.hpp"
#include "app/autopilot/CartPilot.hpp"
#include "engine/core/Runtime.hpp"
#include "platform/PushButton.hpp"
#include "platform/Ref.hpp"

namespace sc {

class DrivingInput;
class Vehicle;

class Autopilot final : public System {
 public:
  /// Seconds of game time between two looks at the screen's buttons.
  static constexpr float kLookSeconds = 0.25f;
  /// Seconds a button must have been the one to press before it is pressed.
  static constexpr float kReactionSeconds = 0.4f;
  /// Seconds before the button pressed last may be pressed again.
  static constexpr float kRepeatSeconds = 3;

  /// Follows `runtime`'s scenes and drives through `input`; starts switched off.
  Autopilot(Runtime& runtime, DrivingInput& input);
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  /// Switches it on or off; off releases the controller input it gave.
  void setEnabled(bool on);
  bool enabled() const { return enabled_; }
  /// Whether it goes on after a result (next level, or restart after a failure).
  void setContinueAfterResult(bool on) { continue_ = on; }

  /// One look and one input, before the frame of `dt` real seconds runs.
  void update(float dt);

  void sceneLoaded(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;

  /// What it is doing, for the driver.
  struct Status {
    bool on = false;
    std::string phase;        // "off", "waiting", "holding", "driving", "backing"
    std::string target;       // path of the object driven to; empty when none
    std::string lastPressed;  // operation of the last button pressed; empty when none
    int presses = 0;          // buttons pressed since switched on
    int backOuts = 0;         // back-out manoeuvres since switched on
  };
  Status status() const;

 private:
  void lookAndPress(Scene& scene);
  ButtonFinder::Found wish() const;
  void drive(Scene& scene, float dt);
  SceneObject* checkpoint(const Scene& scene) const;
  SceneObject* deliveryPoint(const Scene& scene, Vec3 from);
  void give(float throttle, float steer, float brake);
  void say(const std::string& line) const;

  Runtime& runtime_;
  DrivingInput& input_;
  bool enabled_ = false, continue_ = false;
  double now_ = 0;  // game seconds since switched on
  double nextLook_ = 0;
  ButtonFinder finder_;
  Ref<PushButton> pending_;  // the button about to be pressed
  double pendingSince_ = 0;
  Ref<PushButton> pressed_;  // the button pressed last
  double pressedAt_ = 0;
  CartPilot pilot_;
  bool wasBacking_ = false;
  std::string phase_ = "off";
  Ref<SceneObject> target_;
  const Scene* deliveryScene_ = nullptr;  // whose delivery components are kept below
  std::vector<Component*> deliveries_;
  size_t deliveriesSeen_ = 0;
  std::string lastPressed_;
  int presses_ = 0, backOuts_ = 0;
  Registration followsScene_;  // last: it leaves the runtime's systems first
};

}  // namespace sc

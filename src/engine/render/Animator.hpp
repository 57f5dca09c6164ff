#pragma once
// Procedural animation: each AnimationController's `style` names a motion
// that its parameters drive. The motion is a pose drawn on top of the
// object's own transform (and of some named children), so game code and
// physics never see it.
//
// Styles: "deer" (pulling animals: gallop while flag "run" is set or for a
// while after trigger "Run", breathe while idle), "walk" (Santa's walk:
// always walking), "kid" (stands until flag "Idle" is set, then walks),
// "spin" (turns about its z axis: the gift wheel), "turn" (turns about y),
// "pulse" (buttons swell and shrink), "bob" (floats up and down), "sway"
// (rocks side to side). Legs are children named "Leg...", arms "Arm...",
// heads "Head...". A disabled controller stops: its pose goes back to rest,
// except that "spin" and "turn" keep the angle they reached.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.hpp"

namespace sc {

class Scene;
class SceneObject;
class AnimationController;

struct Pose {
  Vec3 offset{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
};

class Animator {
 public:
  /// Finds the scene's controllers (after a scene load).
  void attach(const Scene* scene);
  /// Advances every enabled, shown controller's clock by `dt` game seconds and recomputes the poses.
  void update(float dt);
  /// The pose of `o` this frame; null when it has none.
  const Pose* pose(const SceneObject* o) const;
  /// Style names seen that no motion knows (reported once each).
  std::vector<std::string> takeUnknown();
  /// Whether `style` names a known motion.
  static bool knownStyle(const std::string& style);

 private:
  void animate(AnimationController& c, float dt);
  void limbs(SceneObject* o, float swingDeg, float t, float hz);

  const Scene* scene_ = nullptr;
  std::vector<AnimationController*> controllers_;
  std::unordered_map<const SceneObject*, Pose> poses_;
  std::unordered_map<const AnimationController*, float> runBurst_;  // seconds of gallop left
  std::vector<std::string> unknown_, reported_;
};

}  // namespace sc

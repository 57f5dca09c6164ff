/*
 * Turns each controller's clock into poses that are thrown away and rebuilt on every update, so
 * what no branch writes in a frame has no pose. The clock lives in the controller, while the
 * gallop time left and the styles already reported are kept here. Controllers are held as plain
 * pointers, so attach() has to run again when the scene changes, before the next update().
 */
#include "engine/render/Animator.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/Scene.hpp"
#include "platform/AnimationController.hpp"

namespace sc {

namespace {

constexpr float kTwoPi = 6.2831853f;
const char* const kStyles[] = {"deer", "walk", "kid", "spin", "turn", "pulse", "bob", "sway", "slidein"};
// "slidein" (a panel): still out of sight below for kSlideWait s of being shown, then rising a
// reference screen's height into place over kSlideTime s, slowing as it arrives.
constexpr float kSlideWait = 0.8f, kSlideTime = 0.6f, kSlideFrom = 720;

// Only the name is lowered, so the prefix must be given in lower case: "Leg_L" matches "leg", but
// nothing matches "Leg".
bool startsWith(const std::string& name, const char* prefix) {
  size_t n = std::char_traits<char>::length(prefix);
  if (name.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
  return true;
}

Quat aroundX(float deg) { return glm::angleAxis(deg * kDegToRad, Vec3(1, 0, 0)); }
Quat aroundY(float deg) { return glm::angleAxis(deg * kDegToRad, Vec3(0, 1, 0)); }
Quat aroundZ(float deg) { return glm::angleAxis(deg * kDegToRad, Vec3(0, 0, 1)); }

}  // namespace

bool Animator::knownStyle(const std::string& style) {
  return std::find(std::begin(kStyles), std::end(kStyles), style) != std::end(kStyles);
}

void Animator::attach(const Scene* scene) {
  scene_ = scene;
  // Cleared before the null test, so that attaching null leaves no pointers into the former scene.
  controllers_.clear();
  poses_.clear();
  runBurst_.clear();
  if (!scene) return;
  for (auto* c : scene->components())
    if (auto* a = dynamic_cast<AnimationController*>(c)) controllers_.push_back(a);
}

// The pointer holds until the next update() or attach(), which empty the map.
const Pose* Animator::pose(const SceneObject* o) const {
  auto it = poses_.find(o);
  return it == poses_.end() ? nullptr : &it->second;
}

std::vector<std::string> Animator::takeUnknown() { return std::exchange(unknown_, {}); }

void Animator::update(float dt) {
  poses_.clear();
  for (auto* c : controllers_) {
    if (c->state().destroyed || !c->object() || !c->object()->shown()) continue;
    animate(*c, dt);
  }
}

// Legs swing in pairs against each other, arms against the legs.
void Animator::limbs(SceneObject* o, float swingDeg, float t, float hz) {
  int leg = 0, arm = 0;
  for (auto* ch : o->children()) {
    const std::string& n = ch->name();
    if (startsWith(n, "leg")) {
      // Sides go by order among the direct children, not by name: the first leg gets -1 and the
      // first arm +1, so they swing opposite ways.
      float side = (leg++ % 2) ? 1.0f : -1.0f;
      poses_[ch].rotation = aroundX(side * swingDeg * std::sin(kTwoPi * hz * t));
    } else if (startsWith(n, "arm")) {
      float side = (arm++ % 2) ? -1.0f : 1.0f;
      poses_[ch].rotation = aroundX(side * swingDeg * 0.8f * std::sin(kTwoPi * hz * t));
    }
  }
}

void Animator::animate(AnimationController& c, float dt) {
  const std::string& style = c.style;
  bool running = c.enabled();
  if (running) c.phase += dt * c.rate;
  const float t = c.phase;
  SceneObject* o = c.object();

  if (style == "spin" || style == "turn") {
    // The angle follows the clock, which stands still while disabled.
    float deg = std::fmod(t * (style == "spin" ? AnimationController::kSpinDegreesPerSecond : 90.0f), 360.0f);
    // The angle stays below a full turn however long the clock runs: "turn" at t = 5 makes 450
    // degrees, drawn as 90.
    poses_[o].rotation = style == "spin" ? aroundZ(-deg) : aroundY(deg);
    return;
  }
  // "spin" and "turn" have to be handled above this, or they would lose their angle when disabled.
  if (!running) return;  // back to rest

  if (style == "deer") {
    float& burst = runBurst_[&c];
    while (c.consumeTrigger("Run")) burst = 1.5f;
    burst = std::max(0.0f, burst - dt);
    bool gallop = c.flag("run") || burst > 0;
    // This reference survives the entries limbs() adds, since unordered_map does not move its
    // elements when it grows.
    Pose& p = poses_[o];
    if (gallop) {
      const float hz = 2.4f;
      // The absolute value doubles the beat of the halved frequency, so the body hops 2.4 times a
      // second, in time with the legs.
      p.offset.y = 0.08f * std::fabs(std::sin(kTwoPi * hz * 0.5f * t));
      p.rotation = aroundX(5 * std::sin(kTwoPi * hz * t));
      limbs(o, 35, t, hz);
    } else {
      p.scale.y = 1 + 0.015f * std::sin(kTwoPi * 0.4f * t);
      for (auto* ch : o->children())
        if (startsWith(ch->name(), "head")) poses_[ch].rotation = aroundX(4 * std::sin(kTwoPi * 0.25f * t));
    }
  } else if (style == "walk" || style == "kid") {
    bool walking = style == "walk" || c.flag("Idle") || c.flag("walk");
    Pose& p = poses_[o];
    if (walking) {
      const float hz = 1.8f;
      p.offset.y = 0.05f * std::fabs(std::sin(kTwoPi * hz * 0.5f * t));
      p.rotation = aroundZ(3 * std::sin(kTwoPi * hz * 0.5f * t));
      limbs(o, 30, t, hz * 0.5f);
    } else {
      p.scale.y = 1 + 0.012f * std::sin(kTwoPi * 0.5f * t);
    }
  } else if (style == "pulse") {
    float s = 1 + 0.06f * std::sin(kTwoPi * 1.2f * t);
    poses_[o].scale = {s, s, s};
  } else if (style == "bob") {
    poses_[o].offset.y = 0.15f * std::sin(kTwoPi * 0.8f * t);
  } else if (style == "sway") {
    poses_[o].rotation = aroundZ(4 * std::sin(kTwoPi * 0.5f * t));
  } else if (style == "slidein") {
    // The share of the way still to go, cubed below for the slowing: at t = 1.1 it is 0.5, which
    // leaves 720 * 0.125 = 90 units. Once it reaches 0 no pose is written.
    float left = 1 - std::clamp((t - kSlideWait) / kSlideTime, 0.0f, 1.0f);
    if (left > 0) poses_[o].offset.y = -kSlideFrom * left * left * left;
  } else if (!style.empty() && std::find(reported_.begin(), reported_.end(), style) == reported_.end()) {
    // Kept when unknown_ is taken, so that a style is not reported again in a later frame or
    // scene.
    reported_.push_back(style);
    unknown_.push_back(style);
  }
}

}  // namespace sc

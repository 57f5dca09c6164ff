/*
 * Turns what the current scene shows into button clicks and controller input, one update() per
 * frame. At intervals a look collects the buttons, wish() picks one by a fixed order of
 * preference, and lookAndPress() clicks it once it has stayed the choice long enough. Driving runs
 * in every update: it picks a goal, lets the CartPilot work out a command and hands that to
 * DrivingInput. All waits run on one clock of game time, which starts again at 0 when the
 * autopilot is switched on. The scene callbacks drop whatever was remembered about the scene
 * before.
 */
#include "app/autopilot/Autopilot.hpp"

#include <cmath>
#include <limits>

#include "app/autopilot/AutopilotWords.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/DrivingInput.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/Reflection.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "platform/Vehicle.hpp"

namespace sc {

namespace {

const AutopilotWords& kWords = kAutopilotWords;

// The level button with the lowest level number: the first open level.
ButtonFinder::Found firstLevel(const std::vector<ButtonFinder::Found>& found) {
  // Stays empty when nothing was found, which callers see by its null button. A button without a
  // number ranks behind the numbered ones: of 7, 3 and none, 3 wins.
  ButtonFinder::Found best;
  int32_t bestLevel = std::numeric_limits<int32_t>::max();
  for (auto& f : found) {
    const int32_t* level = std::get_if<int32_t>(&f.binding->arg);
    int32_t n = level ? *level : std::numeric_limits<int32_t>::max() - 1;
    if (n < bestLevel) {
      bestLevel = n;
      best = f;
    }
  }
  return best;
}

// Distance over the ground; the height y is left out.
float planar(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

}  // namespace

Autopilot::Autopilot(Runtime& runtime, DrivingInput& input)
    : runtime_(runtime), input_(input), followsScene_(runtime_.addSystem(this)) {}

void Autopilot::setEnabled(bool on) {
  // Switching on twice must not restart the clock and the counts.
  if (on == enabled_) return;
  enabled_ = on;
  pending_ = nullptr;
  // The clock goes back to 0, so an old press time would lie ahead of it and block that button for
  // far too long.
  pressed_ = nullptr;
  pilot_.reset();
  wasBacking_ = false;
  target_ = nullptr;
  if (on) {
    now_ = nextLook_ = 0;
    presses_ = backOuts_ = 0;
    lastPressed_.clear();
    phase_ = "waiting";
  } else {
    input_.clearPad();
    phase_ = "off";
  }
}

void Autopilot::sceneLoaded(Scene&) {
  pending_ = nullptr;
  pilot_.reset();
  wasBacking_ = false;
}

void Autopilot::sceneUnloading(Scene&) {
  // The kept component pointers belong to this scene and must not outlive it. The scene pointer
  // goes too, as a later scene could get the same address.
  finder_.clear();
  deliveries_.clear();
  deliveriesSeen_ = 0;
  deliveryScene_ = nullptr;
}

void Autopilot::update(float dt) {
  if (!enabled_) return;
  // At half speed a frame of 0.02 s counts as 0.01 s; at time scale 0 the waits stand still.
  float gameDt = dt * runtime_.timeScale();
  now_ += gameDt;
  Scene* scene = runtime_.scene();
  if (!scene) {
    give(0, 0, 0);
    phase_ = "waiting";
    return;
  }
  if (now_ >= nextLook_) {
    nextLook_ = now_ + kLookSeconds;
    lookAndPress(*scene);
  }
  drive(*scene, gameDt);
}

// The first match wins, so the order of the tests is the order of preference. An empty result
// means there is nothing to press.
ButtonFinder::Found Autopilot::wish() const {
  auto first = [this](const char* op) {
    auto found = finder_.boundTo(op);
    return found.empty() ? ButtonFinder::Found{} : found.front();
  };
  if (continue_) {
    for (const char* op : kWords.next)
      if (auto f = first(op); f.button && f.binding->method->arg == ArgKind::None) return f;
    // Restart also sits on the pause panel; a paused game is the player's to resume.
    if (finder_.boundTo(kWords.resume).empty())
      if (auto f = first(kWords.restart); f.button) return f;
  }
  if (auto f = first(kWords.answer); f.button) return f;
  for (const char* op : kWords.levels)
    if (auto f = firstLevel(finder_.boundTo(op)); f.button) return f;
  for (const char* op : kWords.menuSteps)
    if (auto f = first(op); f.button) return f;
  return {};
}

void Autopilot::lookAndPress(Scene& scene) {
  finder_.look(scene);
  ButtonFinder::Found f = wish();
  // A button pressed a moment ago counts as no wish at all: no other is tried in its place, and
  // its reaction time starts afresh afterwards.
  if (f.button && pressed_.get() == f.button && now_ - pressedAt_ < kRepeatSeconds) f = {};
  if (!f.button) {
    pending_ = nullptr;
    return;
  }
  if (pending_.get() != f.button) {
    pending_ = f.button;
    pendingSince_ = now_;
    return;
  }
  // With looks 0.25 s apart, a button first seen at 0 is too new at 0.25 and is pressed at 0.5.
  // The small addend makes up for rounding in the summed clock.
  if (now_ - pendingSince_ + 1e-6 < kReactionSeconds) return;
  pending_ = nullptr;
  std::string what = f.binding->method->name;
  if (const int32_t* n = std::get_if<int32_t>(&f.binding->arg)) what += " " + std::to_string(*n);
  // Name and path are taken before the click, which may change the scene and the button with it.
  std::string path = f.button->object()->path();
  pressed_ = f.button;
  pressedAt_ = now_;
  if (f.button->click()) {
    ++presses_;
    lastPressed_ = what;
    say("autopilot pressed " + path + " (" + what + ")");
  }
}

// Null when the type or field is missing or of another kind, and when the object is hidden or in
// another scene.
SceneObject* Autopilot::checkpoint(const Scene& scene) const {
  const TypeInfo* type = TypeRegistry::instance().find(kWords.arrowType);
  const FieldInfo* field = type ? type->field(kWords.arrowField) : nullptr;
  if (!field || !field->isStatic || field->type->kind != ValueKind::Object || !field->type->getPtr)
    return nullptr;
  auto* o = static_cast<SceneObject*>(field->type->getPtr(field->staticAddress));
  return o && o->scene() == &scene && o->shown() ? o : nullptr;
}

SceneObject* Autopilot::deliveryPoint(const Scene& scene, Vec3 from) {
  // The scene's delivery components, kept as its components are appended (never removed).
  if (&scene != deliveryScene_) {
    deliveries_.clear();
    deliveriesSeen_ = 0;
    deliveryScene_ = &scene;
  }
  const auto& all = scene.components();
  // Goes on where the last call stopped: after 200 components, 3 new ones cost 3 checks.
  for (; deliveriesSeen_ < all.size(); ++deliveriesSeen_)
    if (all[deliveriesSeen_]->typeName() == kWords.deliveryType) deliveries_.push_back(all[deliveriesSeen_]);
  SceneObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (Component* c : deliveries_) {
    if (c->state().destroyed || !c->isLive()) continue;
    BoxVolume* box = c->object()->find<BoxVolume>();
    if (!box || !box->enabled() || !box->trigger()) continue;
    float d = planar(from, c->object()->transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = c->object();
    }
  }
  return best;
}

void Autopilot::drive(Scene& scene, float dt) {
  // A cart that is hidden or in another scene counts as none; the controls are then let go without
  // braking.
  Vehicle* v = Vehicle::current.get();
  SceneObject* cartObject = v ? v->object() : nullptr;
  if (!cartObject || !cartObject->shown() || cartObject->scene() != &scene) {
    give(0, 0, 0);
    target_ = nullptr;
    phase_ = "waiting";
    return;
  }
  const Transform& t = cartObject->transform();
  CartPilot::Cart cart{t.position(), t.forward(), v->speed(), v->topSpeed, v->handling};
  SceneObject* goal = checkpoint(scene);
  bool last = false;
  if (!goal) {
    goal = deliveryPoint(scene, cart.position);
    // Only the delivery point is marked as the last goal; a checkpoint always comes before it.
    last = goal != nullptr;
  }
  target_ = goal;
  if (!goal) {
    // Nothing to drive to: before the call, while Santa walks, after the delivery.
    give(0, 0, 1);
    // The next goal starts without the state of the drive before it.
    pilot_.reset();
    wasBacking_ = false;
    phase_ = "holding";
    return;
  }
  CartPilot::Command c = pilot_.step(cart, {goal->transform().position(), last}, dt);
  give(c.throttle, c.steer, c.brake);
  bool backing = pilot_.backing();
  // Counts the change into backing, not each frame spent in it.
  if (backing && !wasBacking_) {
    ++backOuts_;
    say("autopilot backs out toward " + goal->path());
  }
  wasBacking_ = backing;
  phase_ = backing ? "backing" : "driving";
}

void Autopilot::give(float throttle, float steer, float brake) {
  input_.setController(throttle, steer, brake);
}

void Autopilot::say(const std::string& line) const {
  if (services().log) services().log->line(line);
}

Autopilot::Status Autopilot::status() const {
  Status s;
  s.on = enabled_;
  s.phase = phase_;
  if (SceneObject* o = target_.get()) s.target = o->path();
  s.lastPressed = lastPressed_;
  s.presses = presses_;
  s.backOuts = backOuts_;
  return s;
}

}  // namespace sc

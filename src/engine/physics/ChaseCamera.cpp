#include "engine/physics/ChaseCamera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Screen.hpp"
#include "platform/Services.hpp"
#include "platform/Vehicle.hpp"
#include "platform/ViewCamera.hpp"

namespace sc {

namespace {

constexpr float kHandOverTurn = 1.2f;     // s the turn to the hand-over's shot takes
constexpr float kHandOverRate = 2.5f;     // 1/s: the camera glides to that shot slower than it follows
constexpr float kHandOverElevation = 28;  // degrees the hand-over's shot looks down
constexpr float kHandOverPad = 1.2f;      // units kept round everything the hand-over's shot frames
constexpr float kLensShare = 0.35f;       // the near plane stays within this share of the way to the cart
constexpr float kFlattest = 0.35f;        // sine of the flattest angle the guide is drawn out for

float viewAspect() {
  const Screen* s = services().screen;
  if (!s || s->width() <= 0 || s->height() <= 0) return 16.0f / 9.0f;
  return static_cast<float>(s->width()) / static_cast<float>(s->height());
}

float smooth01(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void ChaseCamera::NextView() { view = view == 0 ? 1 : 0; }

void ChaseCamera::onCreate() {
  if (const ViewCamera* lens = object()->find<ViewCamera>()) sceneNear_ = lens->nearPlane;
}

void ChaseCamera::onActivate() { followed_ = nullptr; }

void ChaseCamera::frameWith(const std::vector<SceneObject*>& places) {
  framing_ = true;
  framed_ = 0;
  places_.clear();
  for (SceneObject* p : places)
    if (p) places_.emplace_back(p);
}

float ChaseCamera::cartSize() const {
  // Tall carts hide the road ahead and long teams reach far: either makes the camera stand back.
  return std::max({leastSize, extent_.top * 1.3f, extent_.length * 0.5f});
}

void ChaseCamera::afterFrame() {
  Vehicle* cart = Vehicle::current.get();
  ViewCamera* lens = object()->find<ViewCamera>();
  if (!cart || !cart->object()) {
    if (lens) lens->sightReach = 0;  // nothing followed: nothing kept in sight
    return;
  }
  const Transform& ct = cart->object()->transform();
  const bool fresh = followed_.get() != cart;
  if (fresh) extent_ = framing::extentOf(*cart->object());
  // A new cart, or the cart put somewhere else (a recovery): start in place rather than fly there.
  const bool jumped = fresh || glm::length(ct.position() - lastAt_) > kJump;
  lastAt_ = ct.position();
  Vec3 f = ct.forward();
  f.y = 0;
  // Nose up or down: keep the last heading rather than spin about.
  if (glm::length(f) > 0.2f) heading_ = glm::normalize(f);

  const float aspect = viewAspect();
  const float vfov = lens ? lens->verticalFov(aspect) : 60;
  const bool high = view == 1;
  const float dt = Runtime::get().frameTime();
  const Vec3 cartAim = ct.position() + Vec3(0, extent_.top * 0.5f, 0);
  aimedAt_ = cartAim;
  Vec3 aim = cartAim;
  float share = high ? highCartAt : cartAt;
  // Seen from the cart, the camera stands as high as the pitch and the cart's place on the screen ask.
  float pitch = high ? highPitch * kDegToRad : -framing::belowAxis(horizon, vfov);
  float rise = pitch + framing::belowAxis(share, vfov);
  float range = (high ? highReach : reach) * cartSize();
  Vec3 place = aim - heading_ * (range * std::cos(rise)) + Vec3(0, range * std::sin(rise), 0);

  Transform& me = transform();
  float rate = std::fmax(0.0f, smoothing);
  if (framing_) {
    framing::Shot shot = handOverShot(ct.forward(), aim, vfov, aspect);
    framed_ = std::min(1.0f, framed_ + dt / kHandOverTurn);
    float s = smooth01(framed_);
    place = shot.place;
    aim += (shot.look - aim) * s;
    share += (0.5f - share) * s;
    rate = kHandOverRate;
  } else if (!jumped) {
    // The angle between where the camera is and where it should be, seen from the cart.
    Vec3 now = me.position() - aim, want = place - aim;
    now.y = want.y = 0;
    if (glm::length(now) > 0.1f && glm::length(want) > 0.1f)
      rate += std::fmax(0.0f, turnCatchUp) *
              std::acos(std::clamp(glm::dot(glm::normalize(now), glm::normalize(want)), -1.0f, 1.0f));
  }
  const float guideWant = high ? highGuideAt : guideAt;
  if (jumped) {
    followed_ = cart;
    me.setPosition(place);
    share_ = share;
    guideShare_ = guideWant;
  } else {
    float k = 1 - std::exp(-rate * dt);
    me.setPosition(me.position() + (place - me.position()) * k);
    share_ += (share - share_) * k;
    guideShare_ += (guideWant - guideShare_) * k;
  }
  me.setPosition(keepClear(cartAim, me.position(), place));
  me.setRotation(framing::keepAt(me.position(), aim, share_, vfov));
  if (lens) {
    float most = std::max(sceneNear_, lensClear);
    lens->nearPlane = std::clamp(kLensShare * glm::length(aim - me.position()), sceneNear_, most);
    // Trees and the like between the camera and the cart are drawn see-through (not in the
    // hand-over's shot, which frames more than the cart).
    lens->sightTo = cartAim;
    lens->sightReach = framing_ ? 0 : std::max(0.0f, sightReach);
    lens->sightSubject = cart->object();
  }
  placeGuide(aim, vfov, aspect);
}

framing::Shot ChaseCamera::handOverShot(Vec3 forward, Vec3 aim, float vfov, float aspect) const {
  // The cart from its rear to its team's noses, and the places shown.
  const std::vector<Vec3> whole{aim, aim + forward * extent_.front, aim - forward * extent_.back};
  std::vector<Vec3> seen;
  for (const Ref<SceneObject>& r : places_)
    if (SceneObject* o = r.get(); o && o->shown())
      seen.push_back(o->transform().position() + Vec3(0, 0.8f, 0));
  return framing::sideOn(whole, seen, kHandOverPad, transform().position(), kHandOverElevation, vfov, aspect);
}

void ChaseCamera::placeGuide(Vec3 aim, float vfov, float aspect) {
  if (!guide) return;
  Transform& g = guide->transform();
  if (framing_) {
    // The route is over: nothing left to point at while the hand-over is shown.
    g.setLocalScale(Vec3(0));
    return;
  }
  const Transform& me = transform();
  // At the cart's depth, so that it rides with the cart; sized to a share of the view there.
  float depth = std::max(0.5f, glm::dot(aim - me.position(), me.forward()));
  Vec3 ray = me.rotation() * framing::screenRay(Vec2(0, guideShare_), vfov, aspect);
  g.setPosition(me.position() + ray * depth);
  // A share of the view's height, or of its width in a window taller than wide.
  float size =
      std::max(0.0f, guideSize) * 2 * depth * std::tan(vfov * 0.5f * kDegToRad) * std::min(1.0f, aspect);
  // Turned with the view and drawn out along it as much as the view flattens it, a guide lying
  // level reads as if seen from above: ahead is up the screen, behind is down.
  Vec3 f = me.forward();
  float down = std::asin(std::clamp(-glm::normalize(ray).y, -1.0f, 1.0f));
  g.setRotation(quatFromEuler(Vec3(0, std::atan2(f.x, f.z) * kRadToDeg, 0)));
  g.setLocalScale(Vec3(size, size, size / std::max(std::sin(down), kFlattest)));
}

Vec3 ChaseCamera::keepClear(Vec3 aim, Vec3 want, Vec3 place) const {
  PhysicsWorld* world = PhysicsWorld::serving();
  if (!world || clearance <= 0) return want;
  float share = world->sweepStatic(aim, want, clearance);
  if (share >= 1) return want;
  Vec3 in = aim + (want - aim) * share;
  // Pushed in close (reversing into a wall): above its place's height, look down on the cart rather
  // than at the wall; the more so the nearer it is.
  float near = std::fmin(1.0f, glm::length(in - aim) / std::fmax(glm::length(place - aim), 1e-3f));
  Vec3 up = in;
  up.y = std::fmax(in.y, place.y) + std::fmax(0.0f, lift) * (1 - near);
  return aim + (up - aim) * world->sweepStatic(aim, up, clearance);
}

SC_REGISTER(ChaseCamera) {
  SC_FIELD(view);
  SC_FIELD(horizon);
  SC_FIELD(cartAt);
  SC_FIELD(reach);
  SC_FIELD(highPitch);
  SC_FIELD(highCartAt);
  SC_FIELD(highReach);
  SC_FIELD(leastSize);
  SC_FIELD(smoothing);
  SC_FIELD(turnCatchUp);
  SC_FIELD(clearance);
  SC_FIELD(lift);
  SC_FIELD(lensClear);
  SC_FIELD(sightReach);
  SC_FIELD(guide);
  SC_FIELD(guideAt);
  SC_FIELD(highGuideAt);
  SC_FIELD(guideSize);
  SC_METHOD(NextView);
}

}  // namespace sc

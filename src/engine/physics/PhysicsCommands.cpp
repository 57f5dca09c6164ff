/*
 * Provides the driver commands that steer the current cart, report its state and measure how well
 * the camera sees it. `drive` checks its arguments and stores them in DrivingInput as controller
 * input, while `vehicle` and `sight` read the current vehicle and scene and answer in JSON. Bad
 * arguments end in a DriverError, whereas a missing vehicle is a normal answer with a null value.
 */
#include "engine/physics/PhysicsCommands.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/driver/Driver.hpp"
#include "engine/driver/DriverPaths.hpp"
#include "engine/physics/DrivingInput.hpp"
#include "engine/physics/ViewFraming.hpp"
#include "platform/Asset.hpp"
#include "platform/MeshView.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Screen.hpp"
#include "platform/Services.hpp"
#include "platform/Vehicle.hpp"
#include "platform/ViewCamera.hpp"

namespace sc {

using nlohmann::json;

namespace {

constexpr const char* kDriveUsage = "drive THROTTLE STEER BRAKE";

float argument(const std::string& text, const char* name, float lo, float hi) {
  char* end = nullptr;
  double d = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "0.5x" stops early at the x, and empty text needs its own
  // check because strtod then stops at the terminator. strtod also accepts "nan" and "inf", which
  // isfinite turns away.
  if (text.empty() || *end != '\0' || !std::isfinite(d))
    throw DriverError(std::string(name) + " must be a number, not '" + text + "' (usage: " + kDriveUsage +
                      ")");
  // The message tells the two ranges apart only by the sign of `lo`, so a call with another range
  // needs this text changed too.
  if (d < lo || d > hi)
    throw DriverError(std::string(name) + " must lie in " + (lo < 0 ? "-1..1" : "0..1") + ", not " + text);
  return static_cast<float>(d);
}

int cartNumber(const Vehicle& v) {
  // An assigned index wins; otherwise the cart's place among its parent's children serves as its
  // number, and -1 means neither is available.
  if (v.cartIndex >= 0) return v.cartIndex;
  const SceneObject* o = v.object();
  if (!o || !o->parent()) return -1;
  const auto& siblings = o->parent()->children();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i] == o) return static_cast<int>(i);
  return -1;
}

constexpr const char* kSightUsage = "sight";

json vec3Json(Vec3 v) { return json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }

// The camera that draws: the shown, enabled one with the highest priority (the first on a tie).
const ViewCamera* drawingCamera(const Scene& scene) {
  const ViewCamera* best = nullptr;
  for (Component* c : scene.components()) {
    auto* lens = dynamic_cast<const ViewCamera*>(c);
    // The strict comparison keeps the earlier camera when priorities are equal.
    if (lens && lens->isLive() && (!best || lens->priority > best->priority)) best = lens;
  }
  return best;
}

float screenAspect() {
  // Without a screen, or with one of zero height, a 16:9 picture is assumed, which also avoids
  // dividing by zero.
  const Screen* s = services().screen;
  return s && s->height() > 0 ? static_cast<float>(s->width()) / static_cast<float>(s->height()) : 16.0f / 9;
}

}  // namespace

// Measures the view in three ways: what lies on the line from lens to cart, what share of the cart
// is hidden, and how much of the picture is blocked close to the lens. The cart itself is passed
// as `skip` throughout so that it does not count as its own obstacle.
json sightCommand(const std::vector<std::string>& args) {
  if (!args.empty()) throw DriverError(std::string("usage: ") + kSightUsage);
  Scene* scene = Runtime::get().scene();
  Vehicle* cart = Vehicle::current.get();
  const ViewCamera* lens = scene ? drawingCamera(*scene) : nullptr;
  if (!lens || !cart || !cart->object()) return {{"sight", nullptr}};
  const auto& objects = scene->objects();
  const SceneObject* skip = cart->object();
  const Transform& eye = lens->object()->transform();
  const Transform& ct = skip->transform();
  const framing::Extent ex = framing::extentOf(*skip);
  const Vec3 from = eye.position(), aim = ct.position() + Vec3(0, ex.top * 0.5f, 0);
  const float nearPlane = lens->nearPlane;
  // The lens's reach applies only when its subject is this cart; for another subject it is 0.
  const framing::Sight sight{from, lens->sightTo, lens->sightSubject == skip ? lens->sightReach : 0.0f};
  // A segment from the lens, past the near plane (nothing nearer is drawn), to `to`.
  auto pastNear = [&](Vec3 to) {
    Vec3 d = to - from;
    float length = glm::length(d);
    // A point nearer than the near plane is returned as it is, which leaves a segment of no length
    // instead of one running backwards.
    return length > nearPlane ? from + d * (nearPlane / length) : to;
  };
  // These are the blockers found with `sight` taken into account. The same query without it also
  // counts the see-through ones, so the difference in size is `faded`.
  json hits = json::array();
  for (const SceneObject* o : framing::between(objects, pastNear(aim), aim, skip, sight)) {
    const MeshView* m = o->find<MeshView>();
    hits.push_back({{"path", o->path()}, {"material", m && m->material ? m->material->name : ""}});
  }
  // On the line but drawn see-through.
  const size_t faded = framing::between(objects, pastNear(aim), aim, skip).size() - hits.size();
  // The cart's middle and the corners of its box, shrunk a little: how much of it is hidden.
  int hidden = 0, points = 0;
  // The bits of k choose the corner: bit 0 the side, bit 1 the height, bit 2 front or back. For k
  // = 5 that is +0.8 side, 0.1 top and +0.8 front; k = 8 keeps the middle. With 3 of the 9 points
  // blocked, `hidden` is 0.333.
  for (int k = 0; k < 9; ++k) {
    Vec3 local(0, ex.top * 0.5f, 0);
    if (k < 8)
      local = Vec3((k & 1 ? 0.8f : -0.8f) * ex.side, (k & 2 ? 0.9f : 0.1f) * ex.top,
                   k & 4 ? 0.8f * ex.front : -0.8f * ex.back);
    Vec3 p = ct.toWorld(local);
    ++points;
    // A result below 1 means something was hit before the segment's end.
    if (framing::firstHit(objects, pastNear(p), p, skip, sight) < 1) ++hidden;
  }
  // What fills the picture right by the lens: a grid of the view's rays, each blocked by something
  // drawn (past the near plane) within kCrowd units of the lens or not.
  constexpr float kCrowd = 4;
  const float aspect = screenAspect(), vfov = lens->verticalFov(aspect);
  int crowded = 0, rays = 0;
  // 7 columns from -0.9 to 0.9 and 5 rows from 0.1 to 0.9 make 35 rays, so 7 blocked ones give a
  // `crowded` of 0.2.
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 5; ++j) {
      Vec3 ray = glm::normalize(eye.rotation() *
                                framing::screenRay(Vec2(-0.9f + 0.3f * i, 0.1f + 0.2f * j), vfov, aspect));
      // Counted even when the near plane lies at or beyond kCrowd; no segment is left to test
      // then, and the share comes out as 0.
      ++rays;
      if (nearPlane < kCrowd &&
          framing::firstHit(objects, from + ray * nearPlane, from + ray * kCrowd, skip, sight) < 1)
        ++crowded;
    }
  return {{"sight",
           {{"from", vec3Json(from)},
            {"to", vec3Json(aim)},
            {"near", floatJson(nearPlane)},
            {"between", hits},
            {"faded", faded},
            {"hidden", floatJson(static_cast<float>(hidden) / static_cast<float>(points))},
            {"crowded", floatJson(static_cast<float>(crowded) / static_cast<float>(rays))}}}};
}

json driveCommand(DrivingInput& in, const std::vector<std::string>& args) {
  if (args.size() != 3) throw DriverError(std::string("usage: ") + kDriveUsage);
  // All three values are parsed before any is stored, so a bad argument leaves the previous input
  // in force.
  float throttle = argument(args[0], "THROTTLE", -1, 1);
  float steer = argument(args[1], "STEER", -1, 1);
  float brake = argument(args[2], "BRAKE", 0, 1);
  // The input holds after the command returns; stopping takes another `drive` with zeros or a
  // change from the pad.
  in.setController(throttle, steer, brake);
  return nullptr;
}

json vehicleReport(const Vehicle* v) {
  if (!v || !v->object()) return {{"vehicle", nullptr}};
  const Transform& t = v->object()->transform();
  Vec3 p = t.position();
  return {{"vehicle",
           {{"cart", cartNumber(*v)},
            {"speed", floatJson(v->speed())},
            {"position", json::array({floatJson(p.x), floatJson(p.y), floatJson(p.z)})},
            {"heading", floatJson(t.euler().y)},
            {"gear", v->gear()},
            {"engine", v->engineOn() ? "on" : "off"}}}};
}

// The `drive` handler keeps a reference to `in`, so `in` must outlive the registered command.
// `vehicle` looks up the current vehicle on each call and so follows a change of cart.
void registerPhysicsCommands(Driver& d, PhysicsWorld& w, DrivingInput& in) {
  (void)w;  // the vehicle's own state is what the report shows
  d.addCommand("drive", kDriveUsage,
               [&in](const std::vector<std::string>& a) { return driveCommand(in, a); });
  d.addCommand("sight", kSightUsage, sightCommand);
  d.addCommand("vehicle", "vehicle", [](const std::vector<std::string>& a) -> json {
    if (!a.empty()) throw DriverError("usage: vehicle");
    return vehicleReport(Vehicle::current.get());
  });
}

}  // namespace sc

#include "engine/physics/PhysicsCommands.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/driver/Driver.hpp"
#include "engine/driver/DriverPaths.hpp"
#include "engine/physics/DrivingInput.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Vehicle.hpp"

namespace sc {

using nlohmann::json;

namespace {

constexpr const char* kDriveUsage = "drive THROTTLE STEER BRAKE";

float argument(const std::string& text, const char* name, float lo, float hi) {
  char* end = nullptr;
  double d = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(d))
    throw DriverError(std::string(name) + " must be a number, not '" + text + "' (usage: " + kDriveUsage +
                      ")");
  if (d < lo || d > hi)
    throw DriverError(std::string(name) + " must lie in " + (lo < 0 ? "-1..1" : "0..1") + ", not " + text);
  return static_cast<float>(d);
}

int cartNumber(const Vehicle& v) {
  if (v.cartIndex >= 0) return v.cartIndex;
  const SceneObject* o = v.object();
  if (!o || !o->parent()) return -1;
  const auto& siblings = o->parent()->children();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i] == o) return static_cast<int>(i);
  return -1;
}

}  // namespace

json driveCommand(DrivingInput& in, const std::vector<std::string>& args) {
  if (args.size() != 3) throw DriverError(std::string("usage: ") + kDriveUsage);
  float throttle = argument(args[0], "THROTTLE", -1, 1);
  float steer = argument(args[1], "STEER", -1, 1);
  float brake = argument(args[2], "BRAKE", 0, 1);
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

void registerPhysicsCommands(Driver& d, PhysicsWorld& w, DrivingInput& in) {
  (void)w;  // the vehicle's own state is what the report shows
  d.addCommand("drive", kDriveUsage,
               [&in](const std::vector<std::string>& a) { return driveCommand(in, a); });
  d.addCommand("vehicle", "vehicle", [](const std::vector<std::string>& a) -> json {
    if (!a.empty()) throw DriverError("usage: vehicle");
    return vehicleReport(Vehicle::current.get());
  });
}

}  // namespace sc

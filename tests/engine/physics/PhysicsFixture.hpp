#pragma once
// A runtime with the physics world attached, and builders for the scene
// pieces the physics tests use (JSON objects of the scene format).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.hpp"
#include "engine/physics/GarageDriving.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "platform/Body.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Vehicle.hpp"

namespace sc::testing {

using nlohmann::json;

inline json vec(float x, float y, float z) { return json::array({x, y, z}); }

/// A static box collider (a wall, a house, the ground).
inline json staticBox(const std::string& name, json position, json size) {
  return {{"name", name}, {"position", position}, {"components", {{{"type", "BoxVolume"}, {"size", size}}}}};
}

/// Ground: the top face at y = 0.
inline json ground(float halfSize = 400) {
  return staticBox("Ground", vec(0, -0.5f, 0), vec(2 * halfSize, 1, 2 * halfSize));
}

/// A trigger box.
inline json triggerBox(const std::string& name, json position, json size,
                       json extraComponents = json::array()) {
  json comps = json::array({{{"type", "BoxVolume"}, {"size", size}, {"trigger", true}}});
  for (auto& c : extraComponents) comps.push_back(c);
  return {{"name", name}, {"position", position}, {"components", comps}};
}

/// A cart driving as garage cart `cartIndex` does (-1: none of them, on the Vehicle's defaults),
/// standing at `position` facing `heading` degrees.
inline json cart(const std::string& name, int cartIndex, json position, float heading = 0) {
  json vehicle = cartIndex < 0 ? json::object() : garageDriving(cartIndex);
  vehicle["type"] = "Vehicle";
  vehicle["cartIndex"] = cartIndex;
  return {{"name", name},
          {"tag", "Player"},
          {"position", position},
          {"rotation", vec(0, heading, 0)},
          {"components",
           {{{"type", "Body"}, {"mass", 800}},
            vehicle,
            {{"type", "BoxVolume"}, {"center", vec(0, 0.75f, 0)}, {"size", vec(1.8f, 1.5f, 3.6f)}}}}};
}

inline std::string sceneText(json objects) { return json{{"objects", objects}}.dump(); }

class PhysicsFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  PhysicsFixture() = default;
  ~PhysicsFixture() override { Vehicle::gearChanged() = nullptr; }

  void load(json objects) { runtime.loadFromText("physics-test", sceneText(std::move(objects))); }
  /// Runs `seconds` of 60 Hz frames.
  void run(float seconds) {
    long n = std::lround(seconds / kFrame);
    for (long i = 0; i < n; ++i) runtime.frame(kFrame);
  }
  SceneObject* object(const std::string& path) {
    SceneObject* o = runtime.findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  Vehicle& vehicle(const std::string& path) { return *object(path)->find<Vehicle>(); }

  Runtime runtime{"/nonexistent-scenes"};
  PhysicsWorld world{runtime};
  Registration worldOn{runtime.addSystem(&world)};
};

/// Horizontal speed of a body, units per second.
inline float flatSpeed(const Body& b) {
  Vec3 v = b.velocity();
  return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace sc::testing

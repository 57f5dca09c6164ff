// One physics step of a town-sized scene: 2,000 static boxes (houses on a
// street grid, plus the ground), 7 carts driving about the square in the
// middle and 200 trigger volumes, half of them on the square where the
// carts keep entering them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.hpp"
#include "engine/physics/GarageDriving.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Vehicle.hpp"

namespace {

using nlohmann::json;
using sc::Runtime;

json vec(float x, float y, float z) { return json::array({x, y, z}); }

json box(const std::string& name, json pos, json size, bool trigger = false) {
  json c = {{"type", "BoxVolume"}, {"size", size}};
  // The key is written only for triggers; a solid box leaves it out.
  if (trigger) c["trigger"] = true;
  return {{"name", name}, {"position", pos}, {"components", {c}}};
}

std::string townScene() {
  json objects = json::array();
  // Centred at -0.5 and 1 high, the ground has its top at y = 0, where the houses and carts stand.
  objects.push_back(box("Ground", vec(0, -0.5f, 0), vec(600, 1, 600)));
  json houses = {{"name", "Houses"}, {"children", json::array()}};
  int n = 0;
  // The grid has 47 x 47 = 2209 cells, less 9 x 9 = 81 for the square, leaving 2128. The cap of
  // 1999 stops it early, at the high gx edge, and with the ground makes 2,000 boxes.
  for (int gx = -23; gx <= 23 && n < 1999; ++gx)
    for (int gz = -23; gz <= 23 && n < 1999; ++gz) {
      if (std::abs(gx) <= 4 && std::abs(gz) <= 4) continue;  // the square
      // The mask keeps the low three bits, also for negative sums, so heights run from 4 to 11.
      // For gx = gz = -23 the sum is -460, the mask gives 4 and the house is 8 high; its centre at
      // h / 2 puts its foot on the ground.
      float h = 4 + static_cast<float>((gx * 7 + gz * 13) & 7);
      houses["children"].push_back(
          box("House" + std::to_string(n++), vec(gx * 11.0f, h / 2, gz * 11.0f), vec(7, h, 7)));
    }
  objects.push_back(houses);
  json triggers = {{"name", "Checkpoints"}, {"children", json::array()}};
  for (int i = 0; i < 200; ++i) {
    float a = static_cast<float>(i) * 0.7f;
    // The first hundred lie on rings of radius 8, 15, 22, 29 and 36, on both sides of the carts'
    // starting circle of 25; the rest lie on rings from 60 to 220. Point 7 gets 8 + 2 * 7 = 22.
    float r = i < 100 ? 8 + static_cast<float>(i % 5) * 7 : 60 + static_cast<float>(i % 9) * 20;
    triggers["children"].push_back(
        box("Point" + std::to_string(i), vec(r * std::sin(a), 1.5f, r * std::cos(a)), vec(4, 3, 4), true));
  }
  objects.push_back(triggers);
  json carts = {{"name", "Carts"}, {"children", json::array()}};
  for (int i = 0; i < 7; ++i) {
    // Seven steps of 0.9 radians make 6.3, just over a full turn, so the carts start almost evenly
    // spaced. The rotation below is the same angle in degrees plus a quarter turn.
    float a = static_cast<float>(i) * 0.9f;
    json vehicle = sc::testing::garageDriving(i);
    vehicle["type"] = "Vehicle";
    vehicle["cartIndex"] = i;
    carts["children"].push_back(
        {{"name", "Cart" + std::to_string(i)},
         {"tag", "Player"},
         {"position", vec(25 * std::sin(a), 0, 25 * std::cos(a))},
         {"rotation", vec(0, a * 57.3f + 90, 0)},
         {"components",
          {{{"type", "Body"}, {"mass", 800}},
           vehicle,
           {{"type", "BoxVolume"}, {"center", vec(0, 0.75f, 0)}, {"size", vec(1.8f, 1.5f, 3.6f)}}}}});
  }
  objects.push_back(carts);
  return json{{"objects", objects}}.dump();
}

void PhysicsStepTown(benchmark::State& state) {
  Runtime runtime("/nonexistent-scenes");
  sc::PhysicsWorld world(runtime);
  // Locals are destroyed in reverse order: the registration goes before the world it was made for,
  // and the world before the runtime it was built on.
  sc::Registration worldOn = runtime.addSystem(&world);
  runtime.loadFromText("town", townScene());
  // These pointers are borrowed from the scene, so nothing may load another scene while they are
  // in use.
  std::vector<sc::Vehicle*> carts;
  for (auto* o : runtime.scene()->objects())
    if (auto* v = o->find<sc::Vehicle>()) carts.push_back(v);
  // Circling the square at speed, so wheels, contacts and triggers all work.
  auto steerAll = [&](uint64_t step) {
    for (size_t i = 0; i < carts.size(); ++i) {
      carts[i]->throttle = 1;
      // Steering swings between 0.15 and 0.55 and never changes sign, so the carts keep turning
      // one way. Adding i shifts the swing, so they do not all steer alike.
      carts[i]->steer = 0.35f + 0.2f * std::sin(static_cast<float>(step) * 0.01f + static_cast<float>(i));
    }
  };
  // These 300 untimed steps get the carts moving before anything is measured.
  for (uint64_t s = 0; s < 300; ++s) {
    steerAll(s);
    world.physicsStep(Runtime::kPhysicsStep);
  }
  std::vector<double> micros;
  micros.reserve(1 << 16);
  // Counting goes on from the warm-up, so the steering does not jump at the first timed step.
  uint64_t step = 300;
  for (auto _ : state) {
    steerAll(step++);
    // Each step is timed by hand because the library reports an average over the loop, while the
    // median and p99 need single samples. Steering stays outside this span.
    auto t0 = std::chrono::steady_clock::now();
    world.physicsStep(Runtime::kPhysicsStep);
    auto t1 = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  sc::PhysicsWorld::Counts c = world.counts();
  // The samples must be sorted by now. With 1000 of them the median is element 500 and p99 is
  // element 990.
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["statics"] = c.staticColliders;
  state.counters["triggers"] = c.triggers;
  state.counters["carts"] = c.carts;
}

// A longer minimum time gathers more samples, which p99 needs to be steady.
BENCHMARK(PhysicsStepTown)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

// The frame loop and the scene loader under load.
#include <benchmark/benchmark.h>

#include <sstream>

#include "engine/core/Runtime.hpp"
#include "platform/Services.hpp"

namespace sc {
namespace {

class BenchTicker : public Component {
  SC_COMPONENT(BenchTicker)
 public:
  int32_t ticks = 0;
  float value = 0;
  void everyFrame() override { ++ticks; }
  void Poke() { value += 1; }
};

// The fields and the method are registered by name, which is how the scene text can set "value"
// and how schedule("Poke", ...) can find its call.
SC_REGISTER(BenchTicker) {
  SC_FIELD(ticks);
  SC_FIELD(value);
  SC_METHOD(Poke);
}

std::string tickerScene(int objects) {
  std::ostringstream s;
  s << R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    // The comma goes before every object but the first, so the list stays valid JSON for any
    // count, zero included.
    if (i) s << ",";
    s << R"({"name": "T)" << i << R"(", "position": [)" << i
      << R"(, 0, 0], "components": [{"type": "BenchTicker", "value": 1.5}]})";
  }
  s << "]}";
  return s.str();
}

// One frame of 5,000 components called every frame with 500 scheduled calls pending.
void BM_FrameWith5000Components(benchmark::State& state) {
  Runtime rt("/nonexistent");
  services().time = &rt;
  rt.loadFromText("Bench", tickerScene(5000));
  // One frame runs before the timing, so work done only on the first frame stays out of the
  // result.
  rt.frame(1.0f / 60);
  const auto& comps = rt.scene()->components();
  // At 1/60 a frame, a delay of 1e6 would take about 60 million frames to run out, so the calls
  // stay pending while the loop is timed.
  for (int i = 0; i < 500; ++i) comps[i]->schedule("Poke", 1e6f);
  for (auto _ : state) rt.frame(1.0f / 60);
  // The rate is inverted to give time divided by components times frames: a frame of 100
  // microseconds comes out as 100e-6 / 5000 = 20e-9 seconds.
  state.counters["ns_per_component"] = benchmark::Counter(
      5000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The table points at the local rt, so it is cleared before rt is destroyed.
  services() = ServiceTable{};
}
BENCHMARK(BM_FrameWith5000Components)->Unit(benchmark::kMicrosecond);

// Loading a scene file of 10,000 objects.
void BM_Load10000Objects(benchmark::State& state) {
  Runtime rt("/nonexistent");
  services().time = &rt;
  std::string text = tickerScene(10000);
  // The text is built once above, so the loop times the load and not the string building.
  for (auto _ : state) rt.loadFromText("Bench", text);
  services() = ServiceTable{};
}
BENCHMARK(BM_Load10000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sc

BENCHMARK_MAIN();

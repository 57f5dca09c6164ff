// Long random play, headless: presses of every clickable button, random
// driving and scene loads, with the game's invariants checked every frame and
// the resident memory logged each minute. A fixed seed makes a run repeatable
// frame for frame (its length in frames follows the time given).
//
//   santa-soak [--minutes M | --seconds S] [--seed N] [--data DIR]
//
// Exit status: 0, or 1 when an invariant failed or a frame threw.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Host.hpp"
#include "engine/ads/LocalAds.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/DrivingInput.hpp"
#include "engine/services/ManualClock.hpp"
#include "level/LevelManager.hpp"
#include "platform/PushButton.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "support/TempDir.hpp"
#include "variant/ButtonCode.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint64_t kDefaultSeed = 20261224;
constexpr double kPressChance = 0.15;            // per frame
constexpr double kLoadChance = 1.0 / (60 * 40);  // per frame: a random load about every 40 s of game time
constexpr int kDriveFrames = 60;                 // a new driving input each second
constexpr double kAdFinishChance = 0.02;         // per frame while a video is on screen

// The scenes the soak plays; a scene of another flow is one more row.
struct SceneRow {
  const char* label;
  const char* scene;
  int32_t mode;  // "Mode" stored before the load; 0 leaves the stored settings alone
};
constexpr SceneRow kScenes[] = {
    {"MainMenu", "MainMenu", 0},
    {"Delivery", "Scene_1", 1},
    {"Parking", "Scene_1", 2},
    {"Variant", "Variant", 0},
};

bool storedWithin(const char* key, int32_t lo, int32_t hi) {
  int32_t v = sc::store().readInt(key);
  return v >= lo && v <= hi;
}

// What must hold after every frame, whatever was pressed.
struct Invariant {
  const char* name;
  bool (*holds)();
};
const Invariant kInvariants[] = {
    {"TotalSP >= 0", [] { return sc::store().readInt("TotalSP") >= 0; }},
    {"LevelIndex in 0..21", [] { return storedWithin("LevelIndex", 0, 21); }},
    {"LevelIndex2 in 0..21", [] { return storedWithin("LevelIndex2", 0, 21); }},
    {"Levels in 0..21", [] { return storedWithin("Levels", 0, 21); }},
    {"Levels2 in 0..21", [] { return storedWithin("Levels2", 0, 21); }},
    {"CartNo in 0..6", [] { return storedWithin("CartNo", 0, 6); }},
    {"completion and failure panels not both shown",
     [] {
       LevelManager* lm = LevelManager::Instance.get();
       return !(lm && lm->Complete_Panel && lm->OverPanel && lm->Complete_Panel->shown() &&
                lm->OverPanel->shown());
     }},
    {"the variant's completion and failure panels not both shown",
     [] {
       ButtonCode* bc = ButtonCode::Instance.get();
       return !(bc && bc->Complete_Panel && bc->OverPanel && bc->Complete_Panel->shown() &&
                bc->OverPanel->shown());
     }},
};

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

struct Options {
  double seconds = 60;
  uint64_t seed = kDefaultSeed;
  std::string dataDir;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    if (a == "--minutes")
      o.seconds = std::stod(v) * 60;
    else if (a == "--seconds")
      o.seconds = std::stod(v);
    else if (a == "--seed")
      o.seed = std::stoull(v);
    else if (a == "--data")
      o.dataDir = v;
    else
      return false;
  }
  return o.seconds > 0;
}

class Soak {
 public:
  Soak(sc::Host& host, uint64_t seed) : host_(host), rng_(seed) {}

  /// Plays until `seconds` of wall time have passed; returns the number of invariant failures.
  int run(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto nextReport = start;
    int minute = 0;
    load(kScenes[0]);
    for (;;) {
      if (frames_ % 60 == 0) {
        const auto now = Clock::now();
        if (now >= nextReport) {
          report(std::to_string(minute++));
          nextReport += std::chrono::minutes(1);
        }
        if (std::chrono::duration<double>(now - start).count() >= seconds) break;
      }
      step();
    }
    report("end");
    return failures_;
  }

 private:
  void step() {
    if (chance(kLoadChance)) load(kScenes[pick(std::size(kScenes))]);
    if (frames_ % kDriveFrames == 0)
      host_.input().setController(uniform(-1, 1), uniform(-1, 1), chance(0.2) ? 1.0f : 0.0f);
    if (chance(kPressChance)) press();
    if (!host_.ads().showing().empty() && chance(kAdFinishChance))
      host_.ads().finish(static_cast<sc::AdResult>(pick(3)));
    try {
      host_.frame(kFrame);
    } catch (const std::exception& e) {
      fail(std::string("frame threw: ") + e.what());
    }
    ++frames_;
    sc::Scene* now = host_.runtime().scene();
    if (now != scene_) {
      scene_ = now;
      ++gameLoads_;
    }
    for (const Invariant& inv : kInvariants)
      if (!inv.holds()) fail(inv.name);
  }

  void load(const SceneRow& row) {
    if (row.mode != 0) {
      sc::SettingsStore& s = sc::store();
      s.writeInt("Mode", row.mode);
      s.writeInt(row.mode == 1 ? "LevelIndex" : "LevelIndex2", 1 + static_cast<int32_t>(pick(20)));
      s.writeInt(row.mode == 1 ? "LevelIndex2" : "LevelIndex", 0);
      s.writeInt("CartNo", static_cast<int32_t>(pick(7)));
    }
    host_.runtime().loadNow(row.scene);
    scene_ = host_.runtime().scene();
    ++ourLoads_;
  }

  void press() {
    std::vector<sc::PushButton*> buttons;
    if (sc::Scene* scene = host_.runtime().scene())
      for (sc::SceneObject* o : scene->objects())
        if (auto* b = o->find<sc::PushButton>(); b && b->clickable()) buttons.push_back(b);
    if (buttons.empty()) return;
    buttons[pick(buttons.size())]->click();
    ++presses_;
  }

  void fail(const std::string& what) {
    if (++failures_ <= 20)
      std::printf("soak: FAILED at frame %llu in %s: %s\n", static_cast<unsigned long long>(frames_),
                  host_.runtime().current().c_str(), what.c_str());
  }

  void report(const std::string& when) {
    std::printf(
        "soak: minute %s: %llu frames (%.0f s of game time), %llu presses, %llu scene loads (%llu by the "
        "game), rss %ld kB, %d failures\n",
        when.c_str(), static_cast<unsigned long long>(frames_), frames_ * kFrame,
        static_cast<unsigned long long>(presses_), static_cast<unsigned long long>(ourLoads_ + gameLoads_),
        static_cast<unsigned long long>(gameLoads_), residentKilobytes(), failures_);
    std::fflush(stdout);
  }

  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  sc::Host& host_;
  std::mt19937_64 rng_;
  sc::Scene* scene_ = nullptr;
  uint64_t frames_ = 0, presses_ = 0, ourLoads_ = 0, gameLoads_ = 0;
  int failures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: santa-soak [--minutes M | --seconds S] [--seed N] [--data DIR]\n");
    return 2;
  }
  std::optional<sc::test::TempDir> ownData;
  if (o.dataDir.empty()) o.dataDir = ownData.emplace().path();
  std::printf("soak: seed %llu, %.1f minutes, data %s\n", static_cast<unsigned long long>(o.seed),
              o.seconds / 60, o.dataDir.c_str());
  int failures = 0;
  {
    sc::HostOptions ho;
    ho.seed = o.seed;
    ho.dataDir = o.dataDir;
    ho.scene = "none";
    ho.assetsDir = SANTA_BUILD_DIR;
    sc::Host host(ho);
    host.clock().set(sc::LocalTime{2026, 12, 24, 10, 0, 0});  // the same day every run
    sc::store().writeInt("TotalSP", 5000);                    // enough for skips from the start
    failures = Soak(host, o.seed).run(o.seconds);
  }
  std::printf("soak: %s\n", failures ? "FAILED" : "passed");
  return failures ? 1 : 0;
}

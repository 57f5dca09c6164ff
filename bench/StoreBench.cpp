// Settings store costs: a read, a queued write, and the end-of-frame commit
// of a frame with ten writes. The database lives in a fresh folder under
// $TMPDIR (or /tmp); point TMPDIR at the disk that matters.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/store/SqliteStore.hpp"

namespace {

namespace fs = std::filesystem;

// A store in its own temporary folder, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string tmpl = (fs::temp_directory_path() / "santa-store-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    store_ = sc::SqliteStore::open(dir_ + "/settings.db", {});
    // A store of realistic size: the game's keys plus some.
    for (int i = 0; i < 40; ++i) store_->writeInt("Key" + std::to_string(i), i);
    store_->commit();
  }
  ~BenchStore() {
    store_.reset();
    fs::remove_all(dir_);
  }
  sc::SqliteStore& store() { return *store_; }

 private:
  std::string dir_;
  std::unique_ptr<sc::SqliteStore> store_;
};

void BM_StoreRead(benchmark::State& state) {
  BenchStore s;
  const char* keys[] = {"Key7", "Key23", "TotalSP"};  // two present, one missing
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.store().readInt(keys[i++ % 3]));
}
BENCHMARK(BM_StoreRead);

void BM_StoreWrite(benchmark::State& state) {
  BenchStore s;
  int32_t v = 0;
  for (auto _ : state) s.store().writeInt("Key12", ++v);  // a new value each time, so a change is queued
}
BENCHMARK(BM_StoreWrite);

void BM_StoreCommitFrameOfTenWrites(benchmark::State& state) {
  BenchStore s;
  const std::string keys[] = {"TotalSP",    "LevelReward", "TimeReward", "Levels",     "Levels2",
                              "LevelIndex", "Mode",        "CartNo",     "timetoSpin", "SpinDay"};
  int32_t v = 0;
  for (auto _ : state) {
    ++v;
    for (const auto& k : keys) s.store().writeInt(k, v);
    s.store().commit();
  }
}
BENCHMARK(BM_StoreCommitFrameOfTenWrites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

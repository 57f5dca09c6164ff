#pragma once
// Seeded random numbers that repeat bit for bit on every platform and
// compiler: xoshiro128** seeded through splitmix64, with our own mapping to
// ranges (the standard distributions differ between library vendors).

#include <array>
#include <cstdint>

#include "platform/AppServices.hpp"

namespace sc {

class SeededRandom : public Random {
 public:
  explicit SeededRandom(uint64_t seed = 0) { reseed(seed); }

  /// Restarts the sequence of `seed`.
  void reseed(uint64_t seed);
  /// Next raw 32-bit output.
  uint32_t next();

  /// Integer in [lo, hi), every value equally likely; lo when hi <= lo.
  int32_t range(int32_t lo, int32_t hi) override;
  /// Float between lo and hi, both included (also when hi < lo).
  float range(float lo, float hi) override;

 private:
  std::array<uint32_t, 4> state_{};
};

}  // namespace sc

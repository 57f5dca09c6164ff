#include "engine/services/SeededRandom.hpp"

#include <algorithm>

namespace sc {

namespace {

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void SeededRandom::reseed(uint64_t seed) {
  uint64_t x = seed;
  const uint64_t a = splitmix64(x);
  const uint64_t b = splitmix64(x);
  state_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
            static_cast<uint32_t>(b >> 32)};
  // The all-zero state would only ever yield zeros.
  if (state_[0] == 0 && state_[1] == 0 && state_[2] == 0 && state_[3] == 0) state_[0] = 1;
}

uint32_t SeededRandom::next() {
  const uint32_t result = rotl(state_[1] * 5, 7) * 9;
  const uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 11);
  return result;
}

int32_t SeededRandom::range(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
  // Reject the lowest (2^32 mod span) outputs so that every residue is equally common.
  const uint32_t threshold = static_cast<uint32_t>(-span) % span;
  uint32_t r = next();
  while (r < threshold) r = next();
  return static_cast<int32_t>(static_cast<int64_t>(lo) + r % span);
}

float SeededRandom::range(float lo, float hi) {
  const double unit = static_cast<double>(next()) / 4294967295.0;  // [0, 1], both ends reachable
  const double value = static_cast<double>(lo) + (static_cast<double>(hi) - static_cast<double>(lo)) * unit;
  const float out = static_cast<float>(value);
  // Rounding to float must not step outside the bounds.
  return std::clamp(out, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace sc

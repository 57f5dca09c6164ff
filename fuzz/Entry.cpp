// libFuzzer's entry for one target; SANTA_FUZZ_TARGET names its function.
#include <cstddef>
#include <cstdint>

#include "FuzzTargets.hpp"

#ifdef SANTA_FUZZ_MUTATOR
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Mutations that know the input's format, beside libFuzzer's own.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  return sc::fuzz::SANTA_FUZZ_MUTATOR(data, size, maxSize, seed, &LLVMFuzzerMutate);
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sc::fuzz::SANTA_FUZZ_TARGET(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

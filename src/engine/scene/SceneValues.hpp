#pragma once
// How a JSON value of a scene file reads into a typed field slot: the
// numbers, vectors and colours, their ranges and the words of their faults.
// The scene loader and the driver's `set` share it.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Reflection.hpp"

namespace sc {

/// The fault of a number that is not finite or lies past the single-precision range.
inline constexpr const char* kNumberFault = "expected a number (finite, within the single-precision range)";

/// What a slot of type `t` expects, in words ("[x, y, z]", "an object path"...).
std::string describeKind(const TypeDesc* t);
/// A JSON number as a finite single-precision number; false past that range.
bool toFloat(const nlohmann::json& v, float& out);
/// A JSON whole number that fits 32 bits; false otherwise (2^64 - 1 is not -1).
bool toInt32(const nlohmann::json& v, int32_t& out);
/// A list of minN..maxN numbers into `out`; `got` gets their count; false on any fault.
bool readFloats(const nlohmann::json& v, float* out, size_t minN, size_t maxN, size_t& got);
/// Parses a value written in scene-file JSON into a field slot of type `t`
/// (scalars only: bool, numbers, text, vectors, colours). Returns an error text or "".
std::string assignScalar(void* slot, const TypeDesc* t, const nlohmann::json& v);

}  // namespace sc

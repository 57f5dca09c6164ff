/*
 * Checks JSON values and writes them into typed field slots, returning fault texts instead of
 * throwing them. assignScalar picks a case by the slot's kind and tests the JSON through toFloat,
 * toInt32 or readFloats. It writes the slot only once the whole value has passed, so a refused
 * value leaves the old contents in place.
 */
#include "engine/scene/SceneValues.hpp"

#include <cfloat>
#include <cmath>
#include <limits>

namespace sc {

using nlohmann::json;

std::string describeKind(const TypeDesc* t) {
  switch (t->kind) {
    case ValueKind::Bool:
      return "true or false";
    case ValueKind::Int:
      return "a whole number";
    case ValueKind::Float:
      return "a number";
    case ValueKind::String:
      return "a text";
    case ValueKind::Vec2:
      return "[x, y]";
    case ValueKind::Vec3:
      return "[x, y, z]";
    case ValueKind::Color:
      return "[r, g, b] or [r, g, b, a]";
    case ValueKind::Object:
      return "an object path";
    case ValueKind::Transform:
      return "an object path";
    case ValueKind::Component:
      return "an object path (optionally \"path:Type\")";
    case ValueKind::Asset:
      return "an asset name";
    case ValueKind::Binding:
      return "{\"target\": path, \"call\": method, \"arg\": value}";
    case ValueKind::Array:
      return "a list";
  }
  return "a value";
}

// A JSON number as a finite single-precision number; false past that range.
bool toFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // The range is tested while the value is still a double, because narrowing one beyond FLT_MAX is
  // undefined; 1e39 stops here.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

// A JSON whole number that fits 32 bits (2^64 - 1 is not -1).
bool toInt32(const json& v, int32_t& out) {
  // Unsigned values are tested first: read as int64_t, 18446744073709551615 would wrap to -1 and
  // pass the signed range test below.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
  } else if (!v.is_number_integer()) {
    return false;
  }
  int64_t x = v.get<int64_t>();
  if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(x);
  return true;
}

// The caller's buffer must hold maxN floats. A bad element stops the loop with earlier ones
// already written, which is why assignScalar reads into a local array.
bool readFloats(const json& v, float* out, size_t minN, size_t maxN, size_t& got) {
  if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
  got = v.size();
  for (size_t i = 0; i < v.size(); ++i)
    if (!toFloat(v[i], out[i])) return false;
  return true;
}

std::string assignScalar(void* slot, const TypeDesc* t, const json& v) {
  // Ones are preset so that a colour without alpha is opaque: [0.2, 0.4, 0.6] gives 0.2, 0.4, 0.6,
  // 1.
  float f[4] = {1, 1, 1, 1};
  size_t n = 0;
  switch (t->kind) {
    case ValueKind::Bool:
      if (!v.is_boolean()) return "expected true or false";
      *static_cast<bool*>(slot) = v.get<bool>();
      return "";
    case ValueKind::Int:
      // Tested apart from the range so the fault fits: 2.5 is no whole number, while 3000000000 is
      // one but too large.
      if (!v.is_number_integer()) return "expected a whole number";
      if (!toInt32(v, *static_cast<int32_t*>(slot))) return "number out of the 32-bit range";
      return "";
    case ValueKind::Float:
      if (!toFloat(v, *static_cast<float*>(slot))) return kNumberFault;
      return "";
    case ValueKind::String:
      if (!v.is_string()) return "expected a text";
      *static_cast<std::string*>(slot) = v.get<std::string>();
      return "";
    case ValueKind::Vec2:
      if (!readFloats(v, f, 2, 2, n)) return "expected [x, y]";
      *static_cast<Vec2*>(slot) = {f[0], f[1]};
      return "";
    case ValueKind::Vec3:
      if (!readFloats(v, f, 3, 3, n)) return "expected [x, y, z]";
      *static_cast<Vec3*>(slot) = {f[0], f[1], f[2]};
      return "";
    case ValueKind::Color:
      if (!readFloats(v, f, 3, 4, n)) return "expected [r, g, b] or [r, g, b, a]";
      *static_cast<Color*>(slot) = {f[0], f[1], f[2], f[3]};
      return "";
    // Objects, components, assets, bindings and lists end here, refused with describeKind's words.
    default:
      return "expected " + describeKind(t);
  }
}

}  // namespace sc

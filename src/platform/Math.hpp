#pragma once
// Vector, rotation and colour types shared by the game and the engine.
// The world frame has y up; heading 0 faces +z, heading 90 faces +x.

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

/// Rotation from Euler angles in degrees: yaw about y, then pitch about x, then roll about z.
inline Quat quatFromEuler(Vec3 deg) {
  Quat yaw = glm::angleAxis(deg.y * kDegToRad, Vec3(0, 1, 0));
  Quat pitch = glm::angleAxis(deg.x * kDegToRad, Vec3(1, 0, 0));
  Quat roll = glm::angleAxis(deg.z * kDegToRad, Vec3(0, 0, 1));
  return glm::normalize(yaw * pitch * roll);
}

/// Euler angles in degrees (x pitch, y yaw, z roll) of a rotation; each in [0, 360).
inline Vec3 eulerFromQuat(Quat q) {
  q = glm::normalize(q);
  // Matrix of yaw * pitch * roll; m[col][row].
  glm::mat3 m = glm::mat3_cast(q);
  float sinPitch = -m[2][1];
  sinPitch = sinPitch > 1 ? 1 : (sinPitch < -1 ? -1 : sinPitch);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  if (std::fabs(sinPitch) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  auto wrap = [](float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;
    return d;
  };
  return {wrap(pitch * kRadToDeg), wrap(yaw * kRadToDeg), wrap(roll * kRadToDeg)};
}

/// Rotation whose forward axis (+z) points along `forward`, with `up` as the up hint.
inline Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0)) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 z = forward / len;
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) x = glm::cross(Vec3(0, 0, 1), z);
  if (glm::length(x) < 1e-6f) x = Vec3(1, 0, 0);
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

/// Spherical interpolation from a to b by t (clamped to [0, 1]).
inline Quat slerpClamped(Quat a, Quat b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return glm::normalize(glm::slerp(a, b, t));
}

/// Normalised linear interpolation from a to b by t (clamped to [0, 1]), shortest way round.
inline Quat nlerpClamped(Quat a, Quat b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  if (glm::dot(a, b) < 0) b = -b;
  Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return glm::normalize(r);
}

/// Moves `from` toward `to` by at most `maxStep` units.
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float dist = glm::length(d);
  if (dist <= maxStep || dist < 1e-9f) return to;
  return from + d / dist * maxStep;
}

}  // namespace sc

#pragma once
// Conversions between the engine's vector types and Bullet's.

#include <LinearMath/btTransform.h>

#include "platform/Math.hpp"

namespace sc {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btMatrix3x3 toBt(const glm::mat3& m) {
  // glm is column-major: m[c][r].
  return {m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]};
}

}  // namespace sc

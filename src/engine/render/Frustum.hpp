#pragma once
// What a camera sees: the planes of its clip matrix, and its own clip matrix.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sc {

/// Frustum planes of a clip matrix; a sphere test culls what lies outside.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& clip);
  /// Whether a sphere at `centre` with `radius` lies at least partly inside.
  bool sees(glm::vec3 centre, float radius) const;
  /// Whether the box [lo, hi] lies at least partly inside.
  bool seesBox(glm::vec3 lo, glm::vec3 hi) const;
};

/// Clip matrix of a camera at `position` with `rotation` (forward +z, up +y).
glm::mat4 cameraViewMatrix(glm::vec3 position, glm::quat rotation);

}  // namespace sc

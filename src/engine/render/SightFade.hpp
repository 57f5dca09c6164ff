#pragma once
// What stands between the camera and what it keeps in sight is drawn see-through: the rule the
// 3D view draws by and the driver's `sight` report judges by. No GL here.

#include <algorithm>
#include <glm/glm.hpp>

namespace sc {

/// Meshes larger than this round (the ground, long roads) never turn see-through, units.
inline constexpr float kSightLargest = 6;

/// How opaque a mesh whose bounding sphere is `centre`, `radius` is drawn while the view keeps the
/// line from `from` to `to` in sight, `reach` units round: 1 clear of it, down to a quarter as it
/// stands across it.
inline float sightAlpha(glm::vec3 centre, float radius, glm::vec3 from, glm::vec3 to, float reach) {
  if (reach <= 0 || radius <= 0 || radius > kSightLargest) return 1;
  glm::vec3 d = to - from;
  float len2 = glm::dot(d, d);
  float t = len2 > 1e-9f ? std::clamp(glm::dot(centre - from, d) / len2, 0.0f, 1.0f) : 0.0f;
  float off = glm::length(centre - (from + d * t));
  // As deep as it reaches into the line's room, from just touching it to across it.
  float into = std::clamp((radius + reach - off) / radius, 0.0f, 1.0f);
  return 1 - 0.75f * into;
}

}  // namespace sc

/*
 * Builds six inward-facing planes from sums and differences of the clip matrix's rows, then
 * rejects a sphere or box once it lies wholly behind one of them.
 */
#include "engine/render/Frustum.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace sc {

Frustum::Frustum(const glm::mat4& m) {
  glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
  // Unit normals turn plane values into distances, which sees() needs to compare them with the
  // radius.
  for (auto& p : planes) p /= glm::length(glm::vec3(p));
}

bool Frustum::sees(glm::vec3 c, float radius) const {
  for (auto& p : planes)
    if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
  return true;
}

glm::mat4 cameraViewMatrix(glm::vec3 position, glm::quat rotation) {
  // The camera looks along its +z; GL's eye space looks along -z.
  glm::mat4 camera = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(camera);
}

bool Frustum::seesBox(glm::vec3 lo, glm::vec3 hi) const {
  for (const glm::vec4& p : planes) {
    // This corner lies farthest along the normal; if even it is behind the plane, the whole box
    // is.
    glm::vec3 far(p.x > 0 ? hi.x : lo.x, p.y > 0 ? hi.y : lo.y, p.z > 0 ? hi.z : lo.z);
    if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
  }
  return true;
}

}  // namespace sc

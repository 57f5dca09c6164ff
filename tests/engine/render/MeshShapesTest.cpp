/*
 * Checks the geometry of the mesh shapes on the CPU, without a GL context. One parameterised test
 * builds every shape listed in its instantiation, walking first the vertices for size, unit
 * normals and texture coordinates, then the triangles for winding. Two plain tests cover the
 * lookup of shapes by scene name and the flatness of the plane.
 */
#include "engine/render/MeshShapes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

namespace sc {
namespace {

glm::vec3 pos(const MeshVertex& v) { return {v.pos[0], v.pos[1], v.pos[2]}; }

class ShapeTest : public ::testing::TestWithParam<ShapeKind> {};

// Every triangle faces away from the shape's centre and agrees with its normals,
// so back-face culling keeps the outside.
TEST_P(ShapeTest, TrianglesFaceOutwardAndFitTheUnitBox) {
  MeshData m = makeShape(GetParam());
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (auto& v : m.vertices) {
    // Staying within half a unit of the origin means that a shape scaled by its size is at most
    // that large.
    for (float c : v.pos) EXPECT_LE(std::fabs(c), 0.5f + 1e-5f);
    float len = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
    EXPECT_NEAR(len, 1.0f, 1e-4f);
    EXPECT_GE(v.uv[0], -1e-5f);
    EXPECT_LE(v.uv[1], 1 + 1e-5f);
  }
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
    glm::vec3 face = glm::cross(pos(b) - pos(a), pos(c) - pos(a));
    // A triangle without area has a zero cross product, so the strict check below would fail on
    // it.
    if (glm::length(face) < 1e-9f) continue;  // the cone's tip
    glm::vec3 normal(a.normal[0], a.normal[1], a.normal[2]);
    EXPECT_GT(glm::dot(face, normal), 0) << "triangle " << i / 3;
    // The plane passes through the origin, so its centroids lie in it and this product would be 0.
    if (GetParam() != ShapeKind::Plane) {
      glm::vec3 centroid = (pos(a) + pos(b) + pos(c)) / 3.0f;
      EXPECT_GT(glm::dot(face, centroid), 0) << "triangle " << i / 3 << " faces inward";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllShapes, ShapeTest,
                         ::testing::Values(ShapeKind::Box, ShapeKind::Plane, ShapeKind::Cylinder,
                                           ShapeKind::Cone, ShapeKind::Sphere));

TEST(ShapeNames, SceneNamesMapToShapesAndUnknownOnesAreReported) {
  struct Case {
    const char* name;
    ShapeKind kind;
    bool known;
  } cases[] = {{"box", ShapeKind::Box, true},           {"plane", ShapeKind::Plane, true},
               {"cylinder", ShapeKind::Cylinder, true}, {"cone", ShapeKind::Cone, true},
               {"sphere", ShapeKind::Sphere, true},     {"teapot", ShapeKind::Box, false}};
  for (auto& c : cases) {
    // Starting from the opposite answer makes the check fail if the lookup leaves the flag
    // unwritten.
    bool known = !c.known;
    EXPECT_EQ(shapeFromName(c.name, &known), c.kind) << c.name;
    EXPECT_EQ(known, c.known) << c.name;
  }
}

TEST(ShapeGeometry, PlaneIsFlatAndFacesUp) {
  MeshData m = makeShape(ShapeKind::Plane);
  for (auto& v : m.vertices) {
    EXPECT_FLOAT_EQ(v.pos[1], 0);
    EXPECT_FLOAT_EQ(v.normal[1], 1);
  }
}

}  // namespace
}  // namespace sc

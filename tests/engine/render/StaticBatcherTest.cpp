// Merging still parts into meshes per area and texture, and baking still lights into their
// vertices, without GL.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/StaticBatcher.hpp"

namespace sc {
namespace {

// The unit box reaches half a unit each way, so a size of 2 at x = 1 covers 0 to 2. The inverse
// transpose keeps normals perpendicular under uneven scaling; it needs every size to be non-zero.
// A negative size does not set the mirrored flag, so the caller must.
StaticPart boxAt(glm::vec3 at, glm::vec3 size, const void* texture = nullptr) {
  StaticPart p;
  p.shape = ShapeKind::Box;
  p.model = glm::scale(glm::translate(glm::mat4(1), at), size);
  p.normal = glm::transpose(glm::inverse(glm::mat3(p.model)));
  p.texture = texture;
  return p;
}

glm::vec3 pos(const BakedVertex& v) { return {v.pos[0], v.pos[1], v.pos[2]}; }
glm::vec3 normal(const BakedVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

TEST(StaticBatcherTest, PartsMergeByAreaTextureAndDetailAndTheirBoundsHoldThem) {
  // Only the addresses matter: textures are told apart by pointer, so two equal values still count
  // as two textures.
  const int brick = 0, snow = 0;
  StaticPart small = boxAt({5, 0, 6}, glm::vec3(0.3f));
  small.small = true;
  std::vector<StaticPart> parts = {boxAt({1, 0, 1}, glm::vec3(2)),         boxAt({10, 0, 20}, glm::vec3(2)),
                                   boxAt({4, 0, 4}, glm::vec3(2), &brick), boxAt({140, 0, 1}, glm::vec3(2)),
                                   boxAt({6, 0, 6}, glm::vec3(2), &snow),  small};
  // With areas 128 units wide, x = 140 falls in cell 1 and the other parts in cell 0.
  std::vector<BakedMesh> meshes = StaticBatcher(128).bake(parts, {});
  ASSERT_EQ(meshes.size(), 5u) << "plain near the origin, brick, snow, plain in the next area, small parts";
  size_t plainNear = 0, nearOnly = 0;
  for (const BakedMesh& m : meshes) {
    for (const BakedVertex& v : m.vertices) {
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(pos(v), m.lo - 1e-4f)) &&
                  glm::all(glm::lessThanEqual(pos(v), m.hi + 1e-4f)));
      EXPECT_FLOAT_EQ(v.light[3], 1.0f) << "lit, not emissive";
    }
    // The small part is also plain and in cell 0; leaving it out keeps its 12 triangles from
    // overwriting the count of the two merged boxes.
    if (!m.texture && m.cellX == 0 && !m.nearOnly) plainNear = m.indices.size() / 3;
    nearOnly += m.nearOnly;
    if (m.texture == &brick) {
      EXPECT_EQ(m.indices.size(), 36u);
    }
    // The box at x = 140 is 2 wide, so its lower bound is 140 - 1 = 139.
    if (m.cellX == 1) {
      EXPECT_FLOAT_EQ(m.lo.x, 139);
    }
  }
  EXPECT_EQ(plainNear, 24u) << "two plain boxes, twelve triangles each";
  EXPECT_EQ(nearOnly, 1u);
}

// Every merged triangle faces out (its winding agrees with its normal), mirrored parts too.
TEST(StaticBatcherTest, TrianglesFaceOutwardsAlsoForMirroredParts) {
  // One negative scale turns the winding of the unit box inside out while its normals still point
  // outwards, so the merge has to swap the order of the indices.
  StaticPart mirrored = boxAt({5, 5, 5}, {-2, 1, 1});
  mirrored.mirrored = true;
  for (const StaticPart& part : {boxAt({5, 5, 5}, {2, 1, 1}), mirrored}) {
    std::vector<BakedMesh> meshes = StaticBatcher().bake({part}, {});
    ASSERT_EQ(meshes.size(), 1u);
    const BakedMesh& m = meshes[0];
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      glm::vec3 a = pos(m.vertices[m.indices[t]]), b = pos(m.vertices[m.indices[t + 1]]),
                c = pos(m.vertices[m.indices[t + 2]]);
      EXPECT_GT(glm::dot(glm::cross(b - a, c - a), normal(m.vertices[m.indices[t]])), 0)
          << "triangle " << t / 3;
    }
  }
}

// A large face under a light is cut so that the light's pool keeps its shape; its vertices carry
// the light as the mesh programme would shade it there; emissive parts and faces out of reach
// take none.
TEST(StaticBatcherTest, StillLightsAreBakedIntoTheVerticesOfTheFacesTheyReach) {
  StaticPart ground;
  ground.shape = ShapeKind::Plane;
  ground.model = glm::scale(glm::mat4(1), glm::vec3(40, 1, 40));
  ground.normal = glm::mat3(1);
  // This also marks the ground's mesh, so that the loop below can count its vertices apart from
  // those of the boxes.
  ground.twoSided = true;
  StaticPart sign = boxAt({2, 1, 0}, glm::vec3(1));
  sign.uv.w = 1;  // emissive
  // Its nearest corner, (-14.5, 0.5, -14.5), is about 20.6 from the lamp, well beyond the range of
  // 8.
  StaticPart faraway = boxAt({-15, 0, -15}, glm::vec3(1));
  StaticLight lamp{{0, 2, 0}, 8, {1, 0.8f, 0.5f}};
  std::vector<BakedMesh> meshes = StaticBatcher(128).bake({ground, sign, faraway}, {lamp});
  size_t groundVertices = 0;
  float brightest = 0;
  for (const BakedMesh& m : meshes)
    for (const BakedVertex& v : m.vertices) {
      // The fourth component is 1 on lit parts and 0 on emissive ones, so one formula gives the
      // expected light for both.
      glm::vec3 expected = StaticBatcher::lightAt(pos(v), normal(v), lamp) * v.light[3];
      EXPECT_NEAR(v.light[0], expected.r, 1e-4f);
      EXPECT_NEAR(v.light[1], expected.g, 1e-4f);
      if (v.light[3] == 0) {
        EXPECT_EQ(v.light[0], 0) << "emissive";
      }
      if (m.twoSided) {
        ++groundVertices;
        brightest = std::max(brightest, v.light[0]);
      }
      if (pos(v).x < -14) {
        EXPECT_EQ(v.light[0], 0) << "out of reach";
      }
    }
  EXPECT_GT(groundVertices, 40u) << "the ground is cut where the lamp reaches";
  EXPECT_LT(groundVertices, 400u) << "and only there";
  // The ground's own corners are about 28 units from the lamp and get no light, so only vertices
  // added by cutting can pass this.
  EXPECT_GT(brightest, 0.5f * StaticBatcher::lightAt({0, 0, 0}, {0, 1, 0}, lamp).r)
      << "a vertex near the pool's centre";
}

TEST(StaticBatcherTest, LightAtFallsToNothingAtItsRangeAndIsDimmerOnFacesTurnedAway) {
  StaticLight l{{0, 0, 0}, 10, {1, 1, 1}};
  // Both points lie 2 units straight below the light; only the normal differs, so distance plays
  // no part in the comparison.
  glm::vec3 facing = StaticBatcher::lightAt({0, -2, 0}, {0, 1, 0}, l);
  glm::vec3 away = StaticBatcher::lightAt({0, -2, 0}, {0, -1, 0}, l);
  EXPECT_GT(facing.r, away.r * 3);
  EXPECT_GT(away.r, 0) << "a quarter reaches faces turned away";
  // Half a unit past the range the light must be exactly zero, not just faint, or parts out of
  // reach would still take some.
  EXPECT_EQ(StaticBatcher::lightAt({0, -10.5f, 0}, {0, 1, 0}, l).r, 0);
}

}  // namespace
}  // namespace sc

// What the big boxes in front hide, on the CPU: only what lies behind a box
// face in every cell it touches is hidden, and only cells a face covers
// completely count as covered.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Frustum.hpp"
#include "engine/render/OcclusionGrid.hpp"

namespace sc {
namespace {

// A box of `size` centred at `centre`.
glm::mat4 box(glm::vec3 centre, glm::vec3 size) {
  return glm::scale(glm::translate(glm::mat4(1), centre), size);
}

class OcclusionGridTest : public ::testing::Test {
 protected:
  // A camera at the origin looking along +z, 60 degrees high, 320 x 240 pixels.
  void SetUp() override {
    viewProj = glm::perspective(glm::radians(60.0f), 320.0f / 240.0f, 0.3f, 500.0f) *
               cameraViewMatrix(glm::vec3(0), glm::quat(1, 0, 0, 0));
    grid.reset(viewProj, 320, 240);
  }
  glm::mat4 viewProj{1};
  OcclusionGrid grid;
};

TEST_F(OcclusionGridTest, AWallHidesWhatLiesWhollyBehindItAndNothingElse) {
  EXPECT_FALSE(grid.hides(box({0, 0, 20}, {1, 1, 1}))) << "nothing is hidden before a box is added";
  const glm::mat4 wall = box({0, 0, 10}, {8, 6, 1});
  grid.addBox(wall, glm::vec3(0));
  EXPECT_GT(grid.coveredCells(), 0);
  EXPECT_FALSE(grid.hides(wall)) << "a box does not hide itself";
  const struct {
    const char* what;
    glm::mat4 model;
    bool hidden;
  } cases[] = {
      {"behind, inside its outline", box({0, 0, 20}, {2, 2, 2}), true},
      {"far behind", box({1, -1, 300}, {20, 20, 20}), true},
      {"behind, peeking out at the side", box({8, 0, 20}, {2, 2, 2}), false},
      {"taller than it, behind", box({0, 0, 20}, {2, 30, 2}), false},
      {"in front of it", box({0, 0, 5}, {1, 1, 1}), false},
      {"right behind its face, by less than a depth step", box({0, 0, 9.5f + 1e-5f}, {1, 1, 1e-6f}), false},
      {"across the near plane", box({0, 0, 0}, {0.4f, 0.4f, 2}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(grid.hides(c.model), c.hidden) << c.what;
  EXPECT_TRUE(grid.hidesBox({-1, -1, 19}, {1, 1, 21}));
  EXPECT_FALSE(grid.hidesBox({-1, -1, 9}, {1, 1, 21})) << "reaching in front of it";
}

TEST_F(OcclusionGridTest, OnlyCellsAFaceCoversWhollyCount) {
  // A wall filling the lower half of the picture covers only the cells wholly below its top edge.
  grid.addBox(box({0, -50, 100}, {1000, 100, 1}), glm::vec3(0));
  int covered = 0;
  for (int y = 0; y < grid.rows(); ++y)
    for (int x = 0; x < grid.columns(); ++x) {
      if (!grid.covered(x, y)) continue;
      ++covered;
      EXPECT_LT((y + 1) * OcclusionGrid::kCellPixels, 121) << "cell " << x << ", " << y;
    }
  EXPECT_EQ(covered, grid.columns() * 7) << "the seven rows of 16 pixels below the middle";
  // Seen from behind, a box's faces toward the camera are its far side's: they cover nothing
  // the camera sees through.
  OcclusionGrid inside;
  inside.reset(viewProj, 320, 240);
  inside.addBox(box({0, 0, 0}, {50, 50, 50}), glm::vec3(0));
  EXPECT_EQ(inside.coveredCells(), 0) << "a box around the camera covers nothing";
}

}  // namespace
}  // namespace sc

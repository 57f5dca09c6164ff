// How the 3D view groups the meshes in view into instanced draws and picks the
// point lights of each, without GL.
#include <gtest/gtest.h>

#include "engine/render/TextureCache.hpp"
#include "engine/render/ViewItems.hpp"

namespace sc {
namespace {

// Batches are compared by the address of their texture, so these constants must outlive the items
// that point at them.
const GlTexture kBrick{1}, kSnow{2}, kWood{3};

// An item tagged `id` (in its instance's colour) so that its place in the upload can be found.
ViewItem item(int id, ShapeKind shape, const GlTexture* tex, float depth, glm::vec3 centre = {0, 0, 0}) {
  ViewItem it;
  it.shape = shape;
  it.tex = tex;
  it.depth = depth;
  it.centre = centre;
  // With a radius of 1, a batch's bounds are its outermost centres widened by 1 on each side.
  it.radius = 1;
  it.inst.color[0] = static_cast<float>(id);
  return it;
}

// Reads the tags back from the batch's own stretch of the shared upload, in drawing order.
std::vector<int> ids(const std::vector<MeshInstance>& instances, const ViewBatch& b) {
  std::vector<int> out;
  for (size_t k = b.first; k < b.first + b.count; ++k) out.push_back(static_cast<int>(instances[k].color[0]));
  return out;
}

TEST(ViewItemsTest, OpaqueItemsGroupByShapeDetailTexturesAndWindingFrontToBackInside) {
  // This item and the next two each differ from a plain brick box or fine sphere in one property,
  // which must keep them out of that batch.
  ViewItem mirrored = item(6, ShapeKind::Box, &kBrick, 1);
  mirrored.mirrored = true;
  ViewItem coarse = item(7, ShapeKind::Sphere, &kBrick, 1);
  coarse.lod = 2;
  ViewItem withDetail = item(8, ShapeKind::Box, &kBrick, 2);
  withDetail.detail = &kWood;
  std::vector<ViewItem> opaque = {item(1, ShapeKind::Box, &kBrick, 30, {0, 0, 30}),
                                  item(2, ShapeKind::Box, &kSnow, 5),
                                  item(3, ShapeKind::Box, &kBrick, 10, {4, 0, 10}),
                                  item(4, ShapeKind::Sphere, &kBrick, 3),
                                  mirrored,
                                  coarse,
                                  withDetail,
                                  item(5, ShapeKind::Box, &kBrick, 20, {-2, 1, 20})};
  std::vector<ViewItem> clear;
  sortItems(opaque, clear);
  std::vector<MeshInstance> instances;
  std::vector<ViewBatch> batches;
  ASSERT_EQ(collectBatches(opaque, instances, batches), 6u)
      << "brick boxes, brick boxes with detail, mirrored brick box, snow box, fine sphere, coarse sphere";
  ASSERT_EQ(instances.size(), opaque.size());
  const ViewBatch* bricks = nullptr;
  size_t next = 0;
  // Each batch has to start where the one before ended; a gap or an overlap would draw wrong
  // instances.
  for (const ViewBatch& b : batches) {
    EXPECT_EQ(b.first, next) << "batches cover the upload in order";
    next += b.count;
    if (b.tex == &kBrick && b.shape == ShapeKind::Box && !b.detail && !b.mirrored) bricks = &b;
  }
  ASSERT_NE(bricks, nullptr);
  // The three brick boxes have depths 10, 20 and 30, which gives the tags 3, 5, 1.
  EXPECT_EQ(ids(instances, *bricks), (std::vector<int>{3, 5, 1})) << "nearest first inside a batch";
  // The centres run from (-2, 0, 10) to (4, 1, 30); a radius of 1 widens that to (-3, -1, 9) and
  // (5, 2, 31).
  EXPECT_EQ(bricks->lo, glm::vec3(-3, -1, 9));
  EXPECT_EQ(bricks->hi, glm::vec3(5, 2, 31));
}

// Transparent items stay back to front even where that splits like items into several draws.
TEST(ViewItemsTest, TransparentItemsGoBackToFrontAfterTheOpaqueOnes) {
  std::vector<ViewItem> opaque = {item(1, ShapeKind::Box, &kBrick, 5)};
  std::vector<ViewItem> clear = {
      item(10, ShapeKind::Plane, &kSnow, 5), item(11, ShapeKind::Plane, &kSnow, 40),
      item(12, ShapeKind::Plane, &kWood, 20), item(13, ShapeKind::Plane, &kSnow, 30)};
  sortItems(opaque, clear);
  std::vector<MeshInstance> instances;
  std::vector<ViewBatch> batches;
  EXPECT_EQ(collectBatches(opaque, instances, batches), 1u);
  // collectBatches appends to both lists and returns only the number of batches it added, so the
  // total below is 1 + 3.
  EXPECT_EQ(collectBatches(clear, instances, batches), 3u);
  ASSERT_EQ(batches.size(), 4u);
  // By depth the order is 11 (40), 13 (30), 12 (20), 10 (5). The first two are neighbours with the
  // same texture and share a draw; the wood plane separates them from 10.
  EXPECT_EQ(ids(instances, batches[1]), (std::vector<int>{11, 13}));
  EXPECT_EQ(ids(instances, batches[2]), (std::vector<int>{12}));
  EXPECT_EQ(ids(instances, batches[3]), (std::vector<int>{10})) << "not merged with the far snow planes";
  EXPECT_EQ(batches[1].first, 1u);
}

TEST(ViewItemsTest, RoundShapesSmallOnScreenTakeCoarserDetail) {
  // The limits belong to the finer level: exactly 6 px already gives level 1 and exactly 40 px
  // level 0.
  const struct {
    float px;
    int level;
  } cases[] = {{0, 2}, {5.9f, 2}, {6, 1}, {39.9f, 1}, {40, 0}, {1e9f, 0}};
  for (const auto& c : cases) EXPECT_EQ(detailLevel(c.px), c.level) << c.px << " px";
}

// The score doubles as the colour, so a colour read from the result tells which light filled the
// slot.
ViewLight light(glm::vec3 pos, float range, float score, bool merged = false) {
  return {pos, range, glm::vec3(score), score, merged};
}

TEST(ViewItemsTest, ABoxTakesTheNearestLightsThatReachItLeavingOutMergedOnes) {
  const glm::vec3 lo(0), hi(2), cam(1, 1, -10);
  // Reach is measured to the box, not its centre. The light at (-1, -1, -1) is about 1.73 from the
  // nearest corner and its range of 2 reaches it; the one at x = 10 is 8 away with a range of 2.
  std::vector<ViewLight> points = {light({1, 1, 1}, 1, 1, true), light({3, 1, 1}, 2, 2),
                                   light({10, 1, 1}, 2, 3), light({1, 5, 1}, 4, 4),
                                   light({-1, -1, -1}, 2, 5)};
  LightSet s = lightsFor(points, lo, hi, cam);
  ASSERT_EQ(s.count, 3) << "the merged one and the one out of reach are left out";
  EXPECT_EQ(s.variant, 1) << "three lights take the lit programme, with a count of three";
  // Each slot takes four floats, so the indices 0, 4 and 8 are the first colour channels of three
  // lights.
  EXPECT_FLOAT_EQ(s.col[0], 2);
  EXPECT_FLOAT_EQ(s.col[4], 4);
  EXPECT_FLOAT_EQ(s.col[8], 5);
  // (3, 1, 1) less the camera's (1, 1, -10).
  EXPECT_EQ(glm::vec3(s.pos[0], s.pos[1], s.pos[2]), glm::vec3(2, 0, 11)) << "relative to the camera";
  EXPECT_FLOAT_EQ(s.pos[3], 0.25f) << "1 / range²";
  EXPECT_FLOAT_EQ(s.pos[15], 1) << "the unused slot adds nothing";
  EXPECT_FLOAT_EQ(s.col[12] + s.col[13] + s.col[14], 0);

  std::vector<ViewLight> many(6, light({1, 1, 1}, 3, 1));
  // Six lights reach the box, but the count stops at the number of slots.
  EXPECT_EQ(lightsFor(many, lo, hi, cam).count, LightSet::kSlots);
  EXPECT_EQ(lightsFor({}, lo, hi, cam).variant, 0);
  EXPECT_EQ(lightsFor({light({1, 1, 1}, 3, 1)}, lo, hi, cam).variant, 1);
}

// The line from a camera at the origin to a cart 10 units ahead, kept in sight 1 unit round.
TEST(ViewItemsTest, WhatStandsOnTheLineToTheCartIsSeenThroughTheMoreTheDeeperItStands) {
  const glm::vec3 eye(0), cart(0, 0, 10);
  struct Case {
    glm::vec3 centre;
    float radius, reach, alpha;
    const char* what;
  } cases[] = {
      {{0, 0, 5}, 2, 1, 0.25f, "a tree across the line"},
      {{4, 0, 5}, 2, 1, 1, "a tree beside it, clear of its room"},
      {{2.5f, 0, 5}, 2, 1, 1 - 0.75f * 0.25f, "one reaching half a unit into it"},
      {{0, 0, -3}, 2, 1, 1, "one behind the camera"},
      {{0, 0, 13}, 2, 1, 1, "one beyond the cart"},
      {{0, 0, 5}, 50, 1, 1, "the ground, too large to turn see-through"},
      {{0, 0, 5}, 2, 0, 1, "nothing kept in sight"},
  };
  // An item counts as soon as its sphere enters the room of `reach` round the line. At 2.5 units
  // aside it is 2 + 1 - 2.5 = 0.5 deep and takes a quarter of the full drop of 0.75, giving
  // 0.8125; at 4 aside it stays clear, and on the line alpha is down to 0.25.
  for (const Case& c : cases)
    EXPECT_NEAR(sightAlpha(c.centre, c.radius, eye, cart, c.reach), c.alpha, 1e-5f) << c.what;
}

}  // namespace
}  // namespace sc

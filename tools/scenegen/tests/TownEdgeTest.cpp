// The town's edge: closed all round the streets (nothing can get from a
// road to the open snow), off the streets and every reserved spot, and the
// faults of its layout named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Levels.hpp"
#include "Town.hpp"
#include "TownEdge.hpp"
#include "LayoutErrorText.hpp"

namespace scenegen {
namespace {

std::string layoutFile(const char* name) { return std::string(SANTA_LAYOUT_DIR) + "/" + name; }

// A grid over `bounds` in cells of `cell` units: cells the edge covers are walls; a flood from `from`
// through the other cells returns every cell it reaches.
struct Grid {
  Rect bounds;
  double cell;
  int nx, nz;
  std::vector<char> wall;
  Grid(Rect b, double c)
      : bounds(b),
        cell(c),
        nx(static_cast<int>(b.width() / c) + 1),
        nz(static_cast<int>(b.depth() / c) + 1),
        wall(static_cast<size_t>(nx) * nz, 0) {}
  P2 centre(int i, int k) const { return {bounds.x0 + (i + 0.5) * cell, bounds.z0 + (k + 0.5) * cell}; }
  void block(const Rect& r) {
    // Every cell the rectangle touches, so that pieces meeting end to end leave no cell between them.
    int i0 = std::max(0, static_cast<int>(std::floor((r.x0 - bounds.x0) / cell)));
    int i1 = std::min(nx - 1, static_cast<int>(std::floor((r.x1 - bounds.x0) / cell)));
    int k0 = std::max(0, static_cast<int>(std::floor((r.z0 - bounds.z0) / cell)));
    int k1 = std::min(nz - 1, static_cast<int>(std::floor((r.z1 - bounds.z0) / cell)));
    for (int k = k0; k <= k1; ++k)
      for (int i = i0; i <= i1; ++i) wall[static_cast<size_t>(k) * nx + i] = 1;
  }
  std::vector<char> flood(P2 from) const {
    std::vector<char> seen(wall.size(), 0);
    std::vector<int> todo;
    auto push = [&](int i, int k) {
      if (i < 0 || k < 0 || i >= nx || k >= nz) return;
      size_t at = static_cast<size_t>(k) * nx + i;
      if (wall[at] || seen[at]) return;
      seen[at] = 1;
      todo.push_back(static_cast<int>(at));
    };
    push(static_cast<int>((from.x - bounds.x0) / cell), static_cast<int>((from.z - bounds.z0) / cell));
    while (!todo.empty()) {
      int at = todo.back();
      todo.pop_back();
      int i = at % nx, k = at / nx;
      push(i + 1, k), push(i - 1, k), push(i, k + 1), push(i, k - 1);
    }
    return seen;
  }
};

TEST(TownEdgeTest, TheRealTownIsClosedAllRoundItsStreetsAndKeepsOffThemAndTheReservedSpots) {
  TownPlan town = planTown(readJsonFile(layoutFile("town.json")), "town.json");
  CartModels carts(readJsonFile(layoutFile("carts.json")), "carts.json");
  LevelPlan levels = planLevels(readJsonFile(layoutFile("levels.json")), "levels.json", town, carts.pace(0));
  TownCounts counts;
  json root = townEdge(town, reservedSpots(levels), counts);
  ASSERT_GT(town.edges.size(), 20u);
  EXPECT_EQ(root["children"].size(), town.edges.size());
  const TownArea area = townArea(town);

  Rect all = area.rects.front();
  for (const Rect& r : area.rects)
    all = {std::min(all.x0, r.x0), std::min(all.z0, r.z0), std::max(all.x1, r.x1), std::max(all.z1, r.z1)};
  Grid grid(all.grown(8), 0.25);
  for (const Rect& e : town.edges) grid.block(e);
  // From a start placement, nothing but the streets and the blocks between them is reachable.
  const P2 start = levels.delivery.front().start;
  std::vector<char> reached = grid.flood(start);
  int outside = 0;
  for (int k = 0; k < grid.nz; ++k)
    for (int i = 0; i < grid.nx; ++i)
      if (reached[static_cast<size_t>(k) * grid.nx + i] && !area.contains(grid.centre(i, k))) ++outside;
  EXPECT_EQ(outside, 0) << "cells outside the town are reachable from the start at (" << start.x << ", "
                        << start.z << "): the edge has a gap";
  // Every road is reachable (the edge cuts no street off), and no piece stands on a road or pavement.
  for (const Road& r : town.roads.roads()) {
    P2 mid = r.point((r.from + r.to) / 2);
    size_t at = static_cast<size_t>((mid.z - grid.bounds.z0) / grid.cell) * grid.nx +
                static_cast<size_t>((mid.x - grid.bounds.x0) / grid.cell);
    EXPECT_TRUE(reached[at]) << "road " << r.name << " is cut off";
    for (const Rect& e : town.edges) EXPECT_FALSE(r.rect().grown(town.sidewalk).overlaps(e)) << r.name;
  }
  for (P2 k : reservedSpots(levels))
    for (const Rect& e : town.edges) EXPECT_FALSE(e.contains(k)) << k.x << ", " << k.z;
}

TEST(TownEdgeTest, ALoneCrossingIsRingedAndBadEdgesAreNamed) {
  TownArea area;
  area.rects = {{-50, -5, 50, 5}, {-5, -50, 5, 50}};  // a plus sign of two streets
  std::vector<Rect> pieces = edgePieces(area, 2, 10);
  Grid grid({-70, -70, 70, 70}, 0.25);
  for (const Rect& e : pieces) {
    EXPECT_LE(std::max(e.width(), e.depth()), 10 + 2 * 2 + 1e-9) << "a piece longer than asked";
    for (const Rect& r : area.rects) EXPECT_FALSE(r.overlaps(e));
    grid.block(e);
  }
  std::vector<char> reached = grid.flood({0, 0});
  for (int k = 0; k < grid.nz; ++k) {
    for (int i = 0; i < grid.nx; ++i) {
      if (reached[static_cast<size_t>(k) * grid.nx + i]) {
        ASSERT_TRUE(area.contains(grid.centre(i, k)));
      }
    }
  }

  json doc = readJsonFile(layoutFile("town.json"));
  json low = doc;
  low["edge"]["height"] = 1.5;
  EXPECT_NE(layoutError([&] {
              TownPlan t = planTown(low, "town.json");
              TownCounts c;
              townEdge(t, {}, c);
            }).find("town.json.edge.height: a snowbank lower than 1.9 units"),
            std::string::npos);
  TownPlan t = planTown(doc, "town.json");
  TownCounts c;
  // A spot kept for a child out on the snow where the edge runs.
  const Road& south = *t.roads.find("E1");
  P2 onEdge = south.point(-300, -(south.half() + t.sidewalk + 1));
  EXPECT_NE(layoutError([&] { townEdge(t, {onEdge}, c); }).find("would stand on a reserved spot"),
            std::string::npos);
}

}  // namespace
}  // namespace scenegen

#pragma once
// The town's area and its edge. The area is every road with its pavements
// and every block between roads; the edge is a snowbank along the outside
// of that area (the outer pavements, the dead ends), solid, so that no cart
// leaves the streets for the open snow.

#include <vector>

#include "Town.hpp"

namespace scenegen {

/// The area the streets cover, as rectangles: each road widened by its pavements, each block.
struct TownArea {
  std::vector<Rect> rects;
  bool contains(P2 p) const;
};

/// The town's area: the roads with their pavements (grown by the pavement's width all round) and the blocks.
TownArea townArea(const TownPlan& plan);

/// The pieces of the edge, as world rectangles on the ground: the snowbank's footprint along the
/// outside of the area, `width` units deep, in pieces of at most `piece` units.
std::vector<Rect> edgePieces(const TownArea& area, double width, double piece);

/// The snowbank objects under one root "Edge", from town.json's "edge" (height, width, piece); their
/// footprints go into `plan.edges` and `plan.solids`. Fails, naming it, when a reserved spot lies on it.
json townEdge(TownPlan& plan, const std::vector<P2>& keepOut, TownCounts& counts);

}  // namespace scenegen

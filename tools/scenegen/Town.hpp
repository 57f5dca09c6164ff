#pragma once
// The town from scenes/layout/town.json: roads, blocks with their houses,
// and the dressing around them (lamps, trees, snowmen, fences, light rows,
// banners, the square, the woods), plus the ambient traffic.
//
// Built in two steps: planTown() lays out the roads and houses, which the
// levels need for their delivery houses; dressTown() then adds everything
// else, keeping clear of the roads and of the places the levels reserve
// (children's spots, Santa's start points).

#include <map>
#include <string>
#include <vector>

#include "Layout.hpp"
#include "RoadNetwork.hpp"
#include "SceneJson.hpp"

namespace scenegen {

/// A side of a block, and of the road in front of it.
enum class Side { South, North, West, East };

struct Block {
  std::string name, use;
  std::string dice;                   // what its random draws are seeded with: its name, or `copyOf`'s
  Rect kerbs;                         // the area between the four roads' edges
  const Road* roadOn[4] = {nullptr};  // the road along each side (by Side), when it runs the whole side
};

struct House {
  std::string name;
  const Road* road = nullptr;  // the road it faces
  int roadSide = 0;            // +1: on the road's + side (north or east), -1: on its - side
  P2 at;                       // centre of the footprint
  double heading = 0, width = 0, depth = 0;
  P2 door;  // the middle of its front on the property line
  bool shop = false;
};

/// Something solid on the map, kept off roads.
struct Solid {
  Rect rect;
  std::string what;
};

struct TownPlan {
  std::string file;  // for messages
  json doc;
  double groundY = 0, sidewalk = 3;
  double kerb = 0.12;  // how far the pavements stand above the road, units
  RoadNetwork roads;
  std::vector<Block> blocks;
  std::vector<House> houses;
  std::vector<json> houseObjects;  // in the order of `houses`
  std::vector<Solid> solids;
  std::vector<Rect> edges;      // the town edge's pieces, for the small map
  std::vector<Rect> pavements;  // the pavements' footprints (what stands on them stands `kerb` higher)
};

/// Reads the roads and blocks of `doc` (the contents of `file`) and places the houses.
TownPlan planTown(json doc, const std::string& file);

/// Counts of what the town holds, for the report.
struct TownCounts {
  std::map<std::string, int> things;
  int objects = 0;
};

/// Every town object under one root "Town" (houses included). `keepOut` are spots to keep
/// free (3 units around).
json dressTown(TownPlan& plan, const std::vector<P2>& keepOut, TownCounts& counts);
/// The traffic paths and vehicles under one root "Traffic".
json buildTraffic(const TownPlan& plan, json& materials, TownCounts& counts);

/// Checks that `s` keeps off the roads (by `clearance`) and records it.
void addSolid(TownPlan& plan, const Rect& r, const std::string& what, double clearance);
/// Counts the objects of a tree of objects.
int countObjects(const json& o);

}  // namespace scenegen

#pragma once
// The 40 levels from scenes/layout/levels.json: each level's route along
// the roads from its start placement to a house with a child, its
// checkpoints, the level objects the level controller shows, and the one
// countdown of the scene, checked against the time a cart needs.

#include <string>
#include <vector>

#include "Carts.hpp"
#include "Layout.hpp"
#include "Town.hpp"

namespace scenegen {

struct Checkpoint {
  P2 at;
  Rect trigger;  // the volume that counts as reaching it
  bool turn = false;
  bool atDelivery = false;  // the route's last: the delivery point itself, drawn by the delivery zone
};

struct Route {
  std::string id;  // "Delivery7", "Parking3"
  bool delivery = true;
  int level = 0;
  P2 start;
  double heading = 0;
  std::vector<P2> corners;  // start, every turn, the delivery point
  std::vector<Checkpoint> checkpoints;
  P2 deliveryAt;
  Rect deliveryTrigger;
  const House* house = nullptr;
  P2 kidAt;
  P2 santaAt;         // Parking: where Santa starts his walk
  double length = 0;  // units, start to delivery point
  int turns = 0;
  double autopilotSeconds = 0;  // estimated time of the slowest cart driven well
  double personSeconds = 0;     // estimated time of a careful person with the slowest cart
};

struct LevelPlan {
  std::vector<Route> delivery, parking;  // by level, 1..20 at [0..19]
  int countdownSeconds = 0;
  double spare = 0,
         spareMax = 1;  // share of the countdown the slowest autopilot must keep, and may keep at most
};

/// Reads `doc` (the contents of `file`) and lays out every route on the town's roads;
/// the countdown's autopilot drives at `slowest`, the pace of the slowest cart.
LevelPlan planLevels(const json& doc, const std::string& file, const TownPlan& town, const CartPace& slowest);

/// Spots the town keeps free: children, Santa's start points.
std::vector<P2> reservedSpots(const LevelPlan& levels);

/// The level scene's level objects, appended to `objects` (top-level objects in scene order).
/// `carts` are the paths of the seven carts.
void buildLevelObjects(const LevelPlan& levels, const TownPlan& town, const std::vector<std::string>& carts,
                       std::vector<json>& objects);

/// The variant's 20 routes by zero-based level index (each a Delivery route whose start fits).
std::vector<const Route*> variantRoutes(const LevelPlan& levels);

/// The variant scene's level objects, routes, gifts, beacons and the arrows tagged "Arrows".
void buildVariantLevelObjects(const LevelPlan& levels, const TownPlan& town,
                              const std::vector<std::string>& carts, std::vector<json>& objects);

/// The materials and textures the level objects use.
json levelAssets();

/// A readable table of the routes and the countdown figures.
std::string levelReport(const LevelPlan& levels);

}  // namespace scenegen

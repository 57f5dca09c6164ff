/*
 * Turns the layout document into a TownPlan and later into traffic objects. planTown() reads the
 * roads first, then the blocks between them, and has placeRow() line the block sides with houses,
 * which addSolid() checks against the roads. buildTraffic() works from the finished plan, using
 * its roads and crossings to lay out vehicle paths. Blocks and houses keep raw pointers into the
 * plan's road list, so no road may be added after planning, and a copied plan would still point
 * into the original's roads. Layout errors are thrown, which abandons the plan.
 */
#include "Town.hpp"

#include <algorithm>
#include <cmath>

#include "Props.hpp"

namespace scenegen {

namespace {

Road readRoad(const Node& n) {
  Road r;
  r.name = n.text("name");
  r.alongX = n.choice("along", {"x", "z"}) == "x";
  r.at = n.number("at");
  r.from = n.number("from");
  r.to = n.number("to");
  r.width = n.positive("width");
  return r;
}

struct Range {
  double lo, hi;
};

Range readRange(const Node& n, const char* key) {
  Node v = n.at(key);
  if (!v.value().is_array() || v.value().size() != 2) v.fail("expected [lowest, highest]");
  Range r{v.at(size_t{0}).number(), v.at(size_t{1}).number()};
  // Written as a negated test so that NaN as the lower bound is refused too.
  if (!(r.lo > 0) || r.hi < r.lo) v.fail("expected 0 < lowest <= highest");
  return r;
}

struct HouseRules {
  // `spacing` is measured from the start of one house to the start of the next, not as the gap
  // between them.
  Range spacing, width, depth, height;
  // Distance from the property line to the house front.
  double setback;
};

// The picks in placeRow() use the lengths 6 and 3 as literals, so they must change along with
// these lists; reordering the names repaints the town.
const char* const kWalls[] = {"HouseRed", "HouseCream", "HouseBlue", "HouseGreen", "HouseYellow", "HouseLog"};
const char* const kRoofs[] = {"Roof", "RoofDark", "RoofGreen"};

// Places one row of houses along side `side` of block `b`.
void placeRow(TownPlan& plan, Block& b, Side side, const HouseRules& rules, Dice& dice, int& serial) {
  const Road* road = b.roadOn[static_cast<int>(side)];
  if (!road) return;
  // The property is the block without its pavements.
  const Rect prop = b.kerbs.grown(-plan.sidewalk);
  const bool shops = b.use == "shops", village = b.use == "village";
  const bool alongX = side == Side::South || side == Side::North;
  // How deep a house may be: the block is shared with the row across it.
  const double blockDepth = alongX ? prop.depth() : prop.width();
  // The Side values are paired so that ^ 1 gives the opposite side: South 0 and North 1, West 2
  // and East 3.
  const bool facingRow = b.roadOn[static_cast<int>(side) ^ 1] != nullptr;
  // With a block 40 deep and a setback of 3, facing rows get (40 - 6) / 2 - 2 = 15 each, a lone
  // row 40 - 3 - 2 = 35.
  double maxDepth = facingRow ? (blockDepth - 2 * rules.setback) / 2 - 2 : blockDepth - rules.setback - 2;
  maxDepth = std::min(maxDepth, rules.depth.hi);
  // 5.5 is also the lower bound of the clamp further down, which needs its upper bound to be no
  // smaller.
  if (maxDepth < 5.5) return;
  // Rows along x take the corners; rows along z start after them.
  double a0 = alongX ? prop.x0 : prop.z0, a1 = alongX ? prop.x1 : prop.z1;
  if (!alongX) {
    // Reserves the deepest house the rules allow, not the depths actually drawn: setback 3 and
    // depth up to 9 keep 13.5 clear at a corner.
    double corner = rules.setback + rules.depth.hi + 1.5;
    if (b.roadOn[static_cast<int>(Side::South)]) a0 += corner;
    if (b.roadOn[static_cast<int>(Side::North)]) a1 -= corner;
  }
  struct Slot {
    double along, width;
  };
  std::vector<Slot> slots;
  double spacingScale = village ? 1.7 : 1.0;
  // `pos` is the near edge of the next house; one unit stays free at either end of the frontage.
  double pos = a0 + 1.0;
  while (true) {
    double w = dice.range(rules.width.lo, rules.width.hi) * (shops ? 1.15 : 1.0);
    if (pos + w > a1 - 1.0) break;
    slots.push_back({pos + w / 2, w});
    // A spacing of 14 and a width of 10 leave a gap of 4; a width of 12.5 would leave 1.5, so the
    // minimum of 2.5 applies.
    double gap = std::max(dice.range(rules.spacing.lo, rules.spacing.hi) * spacingScale - w, 2.5);
    pos += w + gap;
  }
  if (slots.empty()) return;
  // Centre the row in its frontage.
  double used = slots.back().along + slots.back().width / 2 - (slots.front().along - slots.front().width / 2);
  // On a frontage from 0 to 50 with a row 40 long starting at 1, the shift is 5 - 1 = 4, leaving 5
  // free at both ends.
  double shift = ((a1 - a0) - used) / 2 - (slots.front().along - slots.front().width / 2 - a0);
  // Indexed by Side: turns the model's +z front toward the road, so a house on the south side
  // looks along -z.
  static const double kHeading[4] = {180, 0, -90, 90};
  // The house lies on the opposite side of its road: the south side of a block is north of the
  // road there, hence +1.
  static const int kRoadSide[4] = {1, -1, 1, -1};
  // The houses draw in turn from the block's one generator, so adding, dropping or reordering a
  // draw can change the rest of this row and the rows after it.
  for (auto& s : slots) {
    double along = s.along + shift;
    HouseLook look;
    look.width = s.width;
    look.depth = std::clamp(dice.range(rules.depth.lo, rules.depth.hi), 5.5, maxDepth);
    look.height = dice.range(rules.height.lo, rules.height.hi) * (shops ? 1.1 : 1.0);
    look.walls = shops ? (dice.chance(0.6) ? "Brick" : "Plaster") : kWalls[dice.pick(6)];
    look.roof = kRoofs[dice.pick(3)];
    look.windows = dice.chance(0.2) ? 1 : 2;
    look.upstairs = look.height > 6.0;
    look.chimney = dice.chance(0.75);
    look.wreath = dice.chance(0.5);
    double frontLine = 0;  // the property line in front
    P2 at, door;
    switch (side) {
      // With the line at z = 10, a setback of 3 and a depth of 8, the front stands at 13 and the
      // centre at 17. The other sides mirror this or swap the axes.
      case Side::South:
        frontLine = prop.z0;
        at = {along, frontLine + rules.setback + look.depth / 2};
        door = {along, frontLine};
        break;
      case Side::North:
        frontLine = prop.z1;
        at = {along, frontLine - rules.setback - look.depth / 2};
        door = {along, frontLine};
        break;
      case Side::West:
        frontLine = prop.x0;
        at = {frontLine + rules.setback + look.depth / 2, along};
        door = {frontLine, along};
        break;
      case Side::East:
        frontLine = prop.x1;
        at = {frontLine - rules.setback - look.depth / 2, along};
        door = {frontLine, along};
        break;
    }
    House h;
    h.name = (shops ? "Shop_" : "House_") + b.name + "_" + std::to_string(serial++);
    h.road = road;
    h.roadSide = kRoadSide[static_cast<int>(side)];
    h.at = at;
    h.heading = kHeading[static_cast<int>(side)];
    h.width = look.width;
    h.depth = look.depth;
    h.door = door;
    h.shop = shops;
    // The footprint gains 0.4 on each side while the clearance gives back 0.05, so a setback below
    // 0.35 ends in a LayoutError here.
    addSolid(plan, footprint(at, look.width + 0.8, look.depth + 0.8, h.heading), h.name,
             plan.sidewalk - 0.05);
    // `serial` was already raised for the name, so the scrolling signs go to the shops numbered 2,
    // 5, 8 and so on within the block.
    plan.houseObjects.push_back(shops ? shopModel(h.name, at, plan.groundY, h.heading, look, serial % 3 == 0)
                                      : houseModel(h.name, at, plan.groundY, h.heading, look));
    plan.houses.push_back(h);
  }
}

}  // namespace

// Throws before recording, so a rejected solid leaves the list unchanged.
void addSolid(TownPlan& plan, const Rect& r, const std::string& what, double clearance) {
  if (const Road* road = plan.roads.roadTouching(r, clearance))
    throw LayoutError(plan.file + ": " + what + " at (" + std::to_string(r.centre().x) + ", " +
                      std::to_string(r.centre().z) + ") would stand on road " + road->name);
  plan.solids.push_back({r, what});
}

int countObjects(const json& o) {
  int n = 1;
  if (o.contains("children"))
    for (auto& c : o["children"]) n += countObjects(c);
  return n;
}

TownPlan planTown(json doc, const std::string& file) {
  TownPlan plan;
  plan.file = file;
  plan.doc = std::move(doc);
  // Reads from the plan's document, since `doc` has just been moved from.
  Node top(plan.doc, file);
  plan.groundY = top.number("groundY");
  plan.sidewalk = top.positive("sidewalk");
  plan.kerb = top.positive("kerb");
  // The wheels climb any step, but a cart's body clears only so much (its boxes start 0.35 up).
  if (plan.kerb > 0.16) top.at("kerb").fail("pavements higher than 0.16 units would catch a cart's body");
  for (auto& r : top.at("roads").list()) plan.roads.add(readRoad(r), r.where());
  // The road list is complete from here on; the pointers taken below rely on it not growing.
  plan.roads.connect();

  Node hr = top.at("houses");
  HouseRules rules{readRange(hr, "spacing"), readRange(hr, "width"), readRange(hr, "depth"),
                   readRange(hr, "height"), hr.number("setback")};
  static const std::vector<std::string> kUses = {"houses", "shops", "park", "plaza", "garden", "village"};
  for (auto& bn : top.at("blocks").list()) {
    Block b;
    b.name = bn.text("name");
    b.dice = bn.textOr("copyOf", b.name);  // a repeated town's block looks like the one it copies
    b.use = bn.choice("use", kUses);
    const Road* r[4];
    // In the order of Side, which indexes roadOn. The first two must be east-west roads and the
    // last two north-south, hence the i < 2 tests.
    const char* keys[4] = {"south", "north", "west", "east"};
    for (int i = 0; i < 4; ++i) {
      std::string name = bn.text(keys[i]);
      r[i] = plan.roads.find(name);
      if (!r[i]) bn.at(keys[i]).fail("no road named '" + name + "'");
      if (r[i]->alongX != (i < 2))
        bn.at(keys[i]).fail("road " + name + (i < 2 ? " runs north-south" : " runs east-west"));
    }
    // Runs from inner edge to inner edge: a west road at x = 0 and 10 wide puts x0 at 5.
    b.kerbs = {r[2]->at + r[2]->half(), r[0]->at + r[0]->half(), r[3]->at - r[3]->half(),
               r[1]->at - r[1]->half()};
    if (b.kerbs.empty()) bn.fail("its roads leave no room between them");
    for (int i = 0; i < 4; ++i) {
      // A side faces a road only where that road runs the whole side.
      bool whole = i < 2 ? (r[i]->from <= b.kerbs.x0 && r[i]->to >= b.kerbs.x1)
                         : (r[i]->from <= b.kerbs.z0 && r[i]->to >= b.kerbs.z1);
      // A null side gets no houses, and the row opposite may then use the block's full depth.
      b.roadOn[i] = whole ? r[i] : nullptr;
    }
    plan.blocks.push_back(b);
  }
  for (auto& b : plan.blocks) {
    if (b.use != "houses" && b.use != "shops" && b.use != "village") continue;
    // A generator for each block keeps edits to one block from changing the houses of another. Its
    // sides share the generator and the serial, which keeps house names distinct within the block.
    Dice dice("houses:" + b.dice);
    int serial = 0;
    for (Side s : {Side::South, Side::North, Side::West, Side::East}) {
      if (b.use == "village" && (s == Side::West || s == Side::East))
        continue;  // the village lines its long roads
      placeRow(plan, b, s, rules, dice, serial);
    }
  }
  return plan;
}

// For each vehicle, follows its roads by centre line to find the driving directions, moves the
// turn points into the right-hand lane, checks the legs against the roads, then emits a path and a
// vehicle that refers to it. The vehicle's paint is added to `materials`.
json buildTraffic(const TownPlan& plan, json& materials, TownCounts& counts) {
  Node top(plan.doc, plan.file);
  json root = object("Traffic");
  double lane = top.number("trafficLane");
  int n = 0;
  for (auto& t : top.listOr("traffic")) {
    std::string kind = t.choice("vehicle", {"car", "van", "truck"});
    Node start = t.at("start");
    const Road* road = plan.roads.find(start.at(size_t{0}).text());
    if (!road) start.at(size_t{0}).fail("no road named '" + start.at(size_t{0}).text() + "'");
    double along = start.at(size_t{1}).number();
    // The start road comes first; the layout's "roads" list names only those that follow it.
    std::vector<const Road*> roads = {road};
    for (auto& rn : t.at("roads").list()) {
      const Road* r = plan.roads.find(rn.text());
      if (!r) rn.fail("no road named '" + rn.text() + "'");
      roads.push_back(r);
    }
    double end = t.number("end");
    // Turn points in the lane: on each road drive toward the next crossing, keeping right.
    std::vector<P2> points;
    std::vector<int> dirs;
    double from = along;
    for (size_t i = 0; i < roads.size(); ++i) {
      double target = end;
      if (i + 1 < roads.size()) {
        const Crossing* c = plan.roads.crossing(*roads[i], *roads[i + 1]);
        if (!c) t.fail("roads " + roads[i]->name + " and " + roads[i + 1]->name + " do not cross");
        target = roads[i]->along(c->at);
      }
      // Without a real length the direction on this road, and so its lane, would be arbitrary.
      if (std::fabs(target - from) < 1) t.fail("a leg on " + roads[i]->name + " has no length");
      dirs.push_back(target > from ? 1 : -1);
      // Where the next leg begins, in the next road's own coordinate: leaving an east-west road at
      // z = 20 enters the north-south one at 20.
      if (i + 1 < roads.size()) from = roads[i + 1]->along(roads[i]->point(target));
    }
    // Signed offset of the lane from the centre line: driving east, right is south, so it is
    // -lane; driving north it is +lane.
    auto laneOff = [&](size_t i) {
      P2 rt = rightOf(roads[i]->heading(dirs[i]));
      return (roads[i]->alongX ? rt.z : rt.x) * lane;
    };
    points.push_back(roads[0]->point(along, laneOff(0)));
    // Turning from east on a road at z = 20 to north on one at x = 50, with a lane offset of 2,
    // gives the corner (52, 18). With start and end there is one point more than there are roads.
    for (size_t i = 0; i + 1 < roads.size(); ++i) {
      const Road& a = *roads[i];
      const Road& b = *roads[i + 1];
      // The corner where the two lanes meet.
      points.push_back(a.alongX ? P2{b.at + laneOff(i + 1), a.at + laneOff(i)}
                                : P2{a.at + laneOff(i), b.at + laneOff(i + 1)});
    }
    points.push_back(roads.back()->point(end, laneOff(roads.size() - 1)));
    // Checked after the lane shift, because a lane offset too large for a narrow road shows up
    // only then.
    for (size_t i = 0; i + 1 < points.size(); ++i)
      if (!plan.roads.lineOnRoads(points[i], points[i + 1], 0.5))
        t.fail("the path leaves the roads between its points " + std::to_string(i) + " and " +
               std::to_string(i + 1));

    std::string id = std::to_string(n);
    std::string paint = "TrafficPaint" + id;
    materials[paint] = {{"color", t.at("colour").value()}, {"texture", "metal"}};
    json path = object("Path" + id);
    json nodes = json::array();
    for (size_t i = 0; i < points.size(); ++i) {
      addChild(path, object("Node" + std::to_string(i), {points[i].x, plan.groundY, points[i].z}));
      nodes.push_back("./Node" + std::to_string(i));
    }
    addComponent(path, {{"type", "TrafficPaths"}, {"nodes", nodes}});
    addChild(root, path);
    json car = vehicleModel("Vehicle" + id, kind, json(paint));
    // Starts on the first node, already turned toward the second.
    car["position"] = vec(points[0].x, plan.groundY, points[0].z);
    car["rotation"] = vec(0, headingOf(points[1] - points[0]), 0);
    // The path is looked up by name from the top, so it must match the root "Traffic" and the path
    // object named above.
    addComponent(car, {{"type", "Traffic"},
                       {"path", "/Traffic/Path" + id},
                       {"speed", t.positive("speed")},
                       {"ReachDistance", 1.0},
                       {"rot", 4.0}});
    addChild(root, car);
    ++n;
  }
  counts.things["traffic vehicles"] = n;
  return root;
}

}  // namespace scenegen

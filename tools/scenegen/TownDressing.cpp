// Everything of the town around the houses: ground, road surfaces and
// pavements, the town's edge, lamps, light rows, banners, trees, snowmen,
// fences, the square and the bounds.
#include <algorithm>
#include <cmath>

#include "Props.hpp"
#include "Town.hpp"
#include "TownEdge.hpp"

namespace scenegen {

namespace {

// Builds the town's object tree under `town` and records what it places: pavements and solids go
// into `plan`, tallies into `counts`. The methods share that state, so their order matters. What
// is already in plan.solids holds back whatever fits() judges later, and groundAt() knows only the
// pavements that streets() has laid.
struct Dresser {
  TownPlan& plan;
  const std::vector<P2>& keepOut;
  TownCounts& counts;
  // Worked out from `plan` while the struct is being initialised, so `plan` must stay declared
  // before it.
  TownArea area = townArea(plan);
  json town = object("Town");
  // Finds the child of `town` with this name, or makes it on first use. The pointer leads into
  // town's list of children, so another child added to `town` may move it: use it at once, or add
  // only to that group meanwhile, as streets() does.
  json* group(const std::string& name) {
    for (auto& c : town["children"])
      if (c["name"] == name) return &c;
    return &addChild(town, object(name));
  }
  // Files `o` under its group and counts it as `kind`, the words the report prints after the
  // number.
  void put(const std::string& groupName, json o, const std::string& kind) {
    addChild(*group(groupName), std::move(o));
    ++counts.things[kind];
  }

  // The height of the ground at `p`: on a pavement, its top.
  double groundAt(P2 p) const {
    // The pavement list is filled by streets(); asked before that, every point is at road level.
    for (const Rect& r : plan.pavements)
      if (r.contains(p)) return plan.groundY + plan.kerb;
    return plan.groundY;
  }

  // Whether a thing with footprint `r` fits: off the roads by `roadClear`, off other solids, off reserved
  // spots.
  bool fits(const Rect& r, double roadClear) const {
    // Besides the road clearance, a thing keeps 0.6 units from every solid recorded so far and 3
    // from each reserved spot. Nothing is recorded here: a caller that places the thing must add
    // its solid itself.
    if (!plan.roads.clearOfRoads(r, roadClear)) return false;
    for (auto& s : plan.solids)
      if (s.rect.grown(0.6).overlaps(r)) return false;
    for (P2 k : keepOut)
      if (r.grown(3).contains(k)) return false;
    return true;
  }

  void ground() {
    Node top(plan.doc, plan.file);
    Node b = top.at("bounds");
    Rect bounds{b.at(size_t{0}).number(), b.at(size_t{1}).number(), b.at(size_t{2}).number(),
                b.at(size_t{3}).number()};
    if (bounds.empty()) b.fail("expected [x0, z0, x1, z1] with x0 < x1 and z0 < z1");
    P2 c = bounds.centre();
    json g = object("Ground", {c.x, plan.groundY, c.z});
    addComponent(g, {{"type", "GroundPlane"}});
    // The plane reaches 300 units past the bounds on every side, so the ground goes on beyond the
    // walls.
    addComponent(g, meshView("plane", {bounds.width() + 600, 1, bounds.depth() + 600}, "Ground"));
    addChild(town, g);
    // Invisible walls on the four edges of the map.
    json walls = object("Bounds");
    // The walls lie wholly outside the bounds with their inner faces on the edge, so they take
    // nothing from the playable area. Their centres are h / 2 up, which stands them on the ground.
    const double t = 2, h = 12;
    Rect sides[4] = {{bounds.x0 - t, bounds.z0, bounds.x0, bounds.z1},
                     {bounds.x1, bounds.z0, bounds.x1 + t, bounds.z1},
                     {bounds.x0, bounds.z0 - t, bounds.x1, bounds.z0},
                     {bounds.x0, bounds.z1, bounds.x1, bounds.z1 + t}};
    for (int i = 0; i < 4; ++i) {
      P2 m = sides[i].centre();
      json w = object("Wall" + std::to_string(i), {m.x, plan.groundY + h / 2, m.z});
      addComponent(w, collider({}, {sides[i].width(), h, sides[i].depth()}));
      addChild(walls, w);
    }
    addChild(town, walls);
  }

  // Lays each road as flat pieces between its crossing squares, with a raised pavement on both
  // sides, then covers the squares themselves. It also fills plan.pavements, so it has to run
  // before anything asks groundAt() for a height.
  void streets() {
    json* roads = group("Roads");
    // Road pieces lie 0.02 above the ground and crossing squares another 0.005 higher, so that no
    // two of these flat surfaces share a height.
    const double y = plan.groundY + 0.02;
    for (auto& r : plan.roads.roads()) {
      // Stretches between the crossing squares on this road.
      std::vector<std::pair<double, double>> gaps;
      for (auto* c : plan.roads.crossingsOn(r))
        gaps.push_back(r.alongX ? std::make_pair(c->square.x0, c->square.x1)
                                : std::make_pair(c->square.z0, c->square.z1));
      double pos = r.from;
      // Both counters run on over all stretches of the road, which keeps the names unique within
      // the group; the scene's name check rejects duplicates among siblings.
      int piece = 0, walk = 0;
      auto stretch = [&](double a, double b, bool crossingBefore, bool crossingAfter) {
        double len = b - a;
        // Also drops negative lengths, which arise when a crossing square begins before `pos`, for
        // example at the very start of a road.
        if (len < 0.5) return;
        // No piece is longer than four road widths: a stretch of 70 on a road 8 wide gives ceil(70
        // / 32) = 3 pieces of 23.3 each.
        int n = std::max(1, static_cast<int>(std::ceil(len / (4 * r.width))));
        for (int i = 0; i < n; ++i) {
          double mid = a + len * (i + 0.5) / n;
          P2 p = r.point(mid);
          json o =
              object(r.name + "_" + std::to_string(piece++), {p.x, y, p.z}, {0, r.alongX ? 90.0 : 0.0, 0});
          // The length is on the mesh's own z axis, which is why roads along x are turned by 90
          // degrees.
          addComponent(o, meshView("plane", {r.width, 1, len / n}, "Road"));
          addChild(*roads, o);
          ++counts.things["road pieces"];
        }
        // The pavements stop short of the crossing road's pavements.
        double s0 = a + (crossingBefore ? plan.sidewalk : 0), s1 = b - (crossingAfter ? plan.sidewalk : 0);
        // A stretch can be long enough for a road surface and still, once trimmed at its
        // crossings, too short for pavements.
        if (s1 - s0 < 1) return;
        for (int side : {-1, 1}) {
          // Side -1 and +1 are the two sides of the road; the offset puts the strip's inner edge
          // exactly on the road's edge.
          P2 p = r.point((s0 + s1) / 2, side * (r.half() + plan.sidewalk / 2));
          json o = object(r.name + "_Walk" + std::to_string(walk++), {p.x, plan.groundY + plan.kerb / 2, p.z},
                          {0, r.alongX ? 90.0 : 0.0, 0});
          addComponent(o, meshView("box", {plan.sidewalk, plan.kerb, s1 - s0}, "Sidewalk"));
          // A plain step: the wheels climb it, and no cart's body reaches down to it.
          addComponent(o, collider({}, {plan.sidewalk, plan.kerb, s1 - s0}));
          addChild(*roads, o);
          // The object is turned but this rectangle is in world axes, so length and width change
          // places with the road's direction.
          plan.pavements.push_back(r.alongX ? Rect::around(p, s1 - s0, plan.sidewalk)
                                            : Rect::around(p, plan.sidewalk, s1 - s0));
        }
      };
      // Needs the crossings in order along the road. With a road from 0 to 100, a crossing at 40
      // to 52 and pavements 3 wide, the surface covers 0 to 40 and 52 to 100, the pavements 0 to
      // 37 and 55 to 100.
      for (size_t i = 0; i < gaps.size(); ++i) {
        stretch(pos, gaps[i].first, i > 0, true);
        // The maximum keeps `pos` from moving back when one crossing square ends before an earlier
        // one.
        pos = std::max(pos, gaps[i].second);
      }
      stretch(pos, r.to, !gaps.empty(), false);
    }
    for (auto& c : plan.roads.crossings()) {
      P2 m = c.square.centre();
      json o = object("Crossing_" + plan.roads.roads()[c.ew].name + "_" + plan.roads.roads()[c.ns].name,
                      {m.x, y + 0.005, m.z});
      addComponent(o, meshView("plane", {c.square.width(), 1, c.square.depth()}, "Asphalt"));
      addChild(*roads, o);
    }
  }

  // Tests the position along the road against each crossing square, widened by `margin` at both
  // ends.
  bool nearCrossing(const Road& r, double along, double margin) const {
    for (auto* c : plan.roads.crossingsOn(r)) {
      double lo = r.alongX ? c->square.x0 : c->square.z0, hi = r.alongX ? c->square.x1 : c->square.z1;
      if (along > lo - margin && along < hi + margin) return true;
    }
    return false;
  }

  void lamps() {
    Node l = Node(plan.doc, plan.file).at("lamps");
    double spacing = l.positive("spacing"), inset = l.number("inset");
    int n = 0;
    for (auto& r : plan.roads.roads()) {
      // Keyed by the road's name, so the starting side does not depend on the other roads or their
      // order.
      Dice dice("lamps:" + r.name);
      int side = dice.chance(0.5) ? 1 : -1;
      // The side flips in the loop's step, so a skipped spot flips it too and the sides alternate
      // by position, not by lamps placed. The spacing must be above zero or the loop would not
      // end.
      for (double a = r.from + 10; a <= r.to - 10; a += spacing, side = -side) {
        // The margin covers the crossing road's pavement and 3 units more.
        if (nearCrossing(r, a, plan.sidewalk + 3)) continue;
        P2 p = r.point(a, side * (r.half() + inset));
        Rect fp = Rect::around(p, 0.4, 0.4);
        if (!fits(fp, 0.3)) continue;
        addSolid(plan, fp, "lamp", 0.3);
        put("Lamps", lampModel("Lamp" + std::to_string(n++), p, groundAt(p)), "lamps");
      }
    }
  }

  void lightRows() {
    int n = 0;
    for (auto& row : Node(plan.doc, plan.file).listOr("lightRows")) {
      const Road* r = plan.roads.find(row.text("road"));
      if (!r) row.at("road").fail("no road named '" + row.text("road") + "'");
      int bulbs = row.integer("bulbs");
      if (bulbs < 9) row.at("bulbs").fail("a chaser needs at least 9 bulbs");
      P2 a, b;
      double height = 4.4;
      // With "at" the row spans the road at that position, its posts 1 unit beyond the road's
      // edges and hung higher, at 6.5. Without it the row runs along one pavement from "from" to
      // "to" at 4.4.
      if (row.has("at")) {
        double at = row.number("at");
        a = r->point(at, -(r->half() + 1.0));
        b = r->point(at, r->half() + 1.0);
        height = 6.5;
      } else {
        std::string side = row.choice("side", r->alongX ? std::vector<std::string>{"north", "south"}
                                                        : std::vector<std::string>{"east", "west"});
        double s = (side == "north" || side == "east") ? 1 : -1;
        // Half a unit in from the pavement's outer edge; positive offsets are north or east.
        double off = s * (r->half() + plan.sidewalk - 0.5);
        a = r->point(row.number("from"), off);
        b = r->point(row.number("to"), off);
        if (distance(a, b) < 10) row.fail("a light row needs at least 10 units");
      }
      for (P2 p : {a, b}) addSolid(plan, Rect::around(p, 0.3, 0.3), row.where() + " post", 0.2);
      // Measured from the higher of the two posts' ground, so a row with one end on a pavement
      // does not hang lower than asked.
      put("LightRows",
          lightRowModel("LightRow" + std::to_string(n++), a, b, std::max(groundAt(a), groundAt(b)), height,
                        bulbs),
          "light rows");
    }
  }

  void banners() {
    int n = 0;
    for (auto& bn : Node(plan.doc, plan.file).listOr("banners")) {
      const Road* r = plan.roads.find(bn.text("road"));
      if (!r) bn.at("road").fail("no road named '" + bn.text("road") + "'");
      double at = bn.number("at");
      // Both posts stand 1.4 units outside the road's edges, so the banner spans the full width.
      P2 a = r->point(at, -(r->half() + 1.4)), b = r->point(at, r->half() + 1.4);
      for (P2 p : {a, b}) addSolid(plan, Rect::around(p, 0.4, 0.4), bn.where() + " post", 0.2);
      put("Banners",
          bannerModel("Banner" + std::to_string(n++), a, b, std::max(groundAt(a), groundAt(b)),
                      bn.positive("speed")),
          "banners");
    }
  }

  // Blocks, yards and woods draw from the same counters, so names within a group do not repeat.
  // Fences and hedges share one.
  int treeSerial = 0, snowmanSerial = 0, fenceSerial = 0;

  bool tree(P2 p, double scale, bool simple = false) {
    // The test uses the crown's size but only a 1 by 1 trunk is recorded, so crowns may overlap.
    // At scale 1 a second tree needs 1.8 + 0.6 + 0.5 = 2.9 units between centres along one axis.
    Rect fp = Rect::around(p, 3.6 * scale, 3.6 * scale);
    if (!fits(fp, 1.0)) return false;
    plan.solids.push_back({Rect::around(p, 1.0, 1.0), "tree"});
    // Beyond the town's edge no cart comes near: those trunks need no collider.
    put("Trees",
        treeModel("Tree" + std::to_string(treeSerial++), p, plan.groundY, scale, simple, area.contains(p)),
        "trees");
    return true;
  }

  void scatterTrees(const Rect& area, double density, Dice& dice, bool simple = false) {
    // Density is trees per 1000 square units: 50 by 40 at 0.9 gives 1.8, rounded to 2.
    int want = static_cast<int>(std::round(area.width() * area.depth() / 1000 * density));
    // Spots that do not fit are drawn again, up to six tries per wanted tree, so a crowded area
    // ends with fewer trees rather than looping on.
    for (int tries = 0, got = 0; got < want && tries < want * 6; ++tries)
      if (tree({dice.range(area.x0, area.x1), dice.range(area.z0, area.z1)}, dice.range(0.8, 1.35), simple))
        ++got;
  }

  bool snowman(P2 p, double heading) {
    Rect fp = Rect::around(p, 1.8, 1.8);
    if (!fits(fp, 0.5)) return false;
    plan.solids.push_back({fp, "snowman"});
    put("Snowmen", snowmanModel("Snowman" + std::to_string(snowmanSerial++), p, plan.groundY, heading),
        "snowmen");
    return true;
  }

  // Checks only the roads and the reserved spots, not other solids, so fences can meet at a park's
  // corners. A fence that fails is left out without a message and uses up no number.
  void fence(P2 a, P2 b, bool hedge) {
    P2 mid = (a + b) * 0.5;
    Rect fp = footprint(mid, hedge ? 0.9 : 0.12, distance(a, b), headingOf(b - a));
    if (!plan.roads.clearOfRoads(fp, 0.1)) return;
    for (P2 k : keepOut)
      if (fp.grown(1.5).contains(k)) return;
    plan.solids.push_back({fp, "fence"});
    put("Fences",
        fenceModel((hedge ? "Hedge" : "Fence") + std::to_string(fenceSerial++), a, b, plan.groundY, hedge),
        hedge ? "hedges" : "fences");
  }

  void yards() {
    int i = 0;
    for (auto& h : plan.houses) {
      // Counted before shops are skipped, so every tenth building is meant below, and a shop in
      // that place gets no snowman.
      ++i;
      if (h.shop) continue;
      Dice dice("yard:" + h.name);
      P2 along = h.road->alongX ? P2{1, 0} : P2{0, 1};
      P2 in = h.at - h.door;
      in = in * (1 / length(in));
      // Two runs of fence leave an opening 2 units wide at the door: for a house 8 wide they go
      // from 1 to 5 units on either side of it.
      if (dice.chance(0.3)) {
        P2 base = h.door + in * 0.3;
        double half = h.width / 2 + 1.0;
        fence(base - along * half, base - along * 1.0, false);
        fence(base + along * 1.0, base + along * half, false);
      }
      if (i % 10 == 0) snowman(h.door + in * 2.0 + along * (h.width / 2 + 2.3), h.heading);
    }
  }

  void blocks() {
    for (auto& b : plan.blocks) {
      // The kerbs less the pavement all round: the plot that may be built on.
      Rect prop = b.kerbs.grown(-plan.sidewalk);
      // Uses b.dice rather than the name, so a repeated block with another name can draw the same
      // trees.
      Dice dice("block:" + b.dice);
      if (b.use == "houses" || b.use == "village") {
        // Behind the rows of houses: back yards with a few trees (a wood in the village).
        Rect inner = prop.grown(-12);
        // A block too small to leave anything 12 units in from its plot's edge gets no trees.
        if (!inner.empty()) scatterTrees(inner, b.use == "village" ? 1.6 : 0.9, dice, true);
      } else if (b.use == "park") {
        P2 c = prop.centre();
        for (int side = 0; side < 4; ++side) {
          bool alongX = side < 2;
          double line = side == 0   ? prop.z0 + 0.5
                        : side == 1 ? prop.z1 - 0.5
                        : side == 2 ? prop.x0 + 0.5
                                    : prop.x1 - 0.5;
          double lo = alongX ? prop.x0 + 0.5 : prop.z0 + 0.5, hi = alongX ? prop.x1 - 0.5 : prop.z1 - 0.5,
                 mid = alongX ? c.x : c.z;
          auto pt = [&](double a) { return alongX ? P2{a, line} : P2{line, a}; };
          // Each side is fenced in two halves with a 6 unit entrance in the middle.
          fence(pt(lo), pt(mid - 3), false);
          fence(pt(mid + 3), pt(hi), false);
        }
        json pond = object("Pond_" + b.name, {c.x, plan.groundY + 0.03, c.z});
        double r = std::min(prop.width(), prop.depth()) * 0.35;
        addComponent(pond, meshView("cylinder", {r * 2, 0.06, r * 1.4}, "Ice"));
        put("Parks", pond, "ponds");
        // Recorded before the snowmen and trees, which keeps them off the ice.
        plan.solids.push_back({Rect::around(c, r * 2, r * 1.4), "pond"});
        // They stand on alternating sides, 0.85 r from the centre where the ice ends at 0.7 r.
        // With r = 14 that is 2.1 units off the ice, enough for half a footprint (0.9) and the 0.6
        // gap; below r = 10 fits() refuses them.
        for (int k = 0; k < 3; ++k)
          snowman(c + P2{(k - 1) * r * 0.8, r * 0.85 * (k % 2 ? 1 : -1)}, k * 120.0);
        scatterTrees(prop.grown(-3), 1.8, dice);
      } else if (b.use == "garden") {
        bool alongX = prop.width() > prop.depth();
        double lo = alongX ? prop.x0 : prop.z0, hi = alongX ? prop.x1 : prop.z1;
        P2 c = prop.centre();
        int k = 0;
        // One row along the longer axis, every fourth place a snowman. `k` counts places, not
        // successes, so the pattern holds even where something does not fit.
        for (double a = lo + 8; a < hi - 6; a += 13, ++k) {
          P2 p = alongX ? P2{a, c.z} : P2{c.x, a};
          if (k % 4 == 3)
            snowman(p, alongX ? 180 : 90);
          else
            tree(p, 0.75 + 0.1 * (k % 3));
        }
      } else if (b.use == "plaza") {
        ++plazas;  // a repeated town has more squares than one
        square(prop, plazas == 1 ? "Square" : "Square" + std::to_string(plazas));
      }
    }
  }

  int plazas = 0;

  void square(const Rect& prop, const std::string& name) {
    P2 c = prop.centre();
    json sq = object(name);
    json floor = object("Paving", {c.x, plan.groundY + 0.03, c.z});
    addComponent(floor, meshView("plane", {prop.width() - 2, 1, prop.depth() - 2}, "Sidewalk"));
    addChild(sq, floor);
    addChild(sq, squareTree(c, plan.groundY));
    plan.solids.push_back({Rect::around(c, 6, 6), "the big tree"});
    Node top(plan.doc, plan.file);
    json variants = json::array();
    for (auto& v : top.at("squareVariants").list()) {
      static const std::vector<std::string> kinds = {"redGold",   "blueSilver", "candyCanes",
                                                     "giftPiles", "snowmen",    "rink",
                                                     "market",    "reindeer",   "lanterns"};
      if (std::find(kinds.begin(), kinds.end(), v.text()) == kinds.end())
        v.fail("no square decoration named '" + v.text() + "'");
      addChild(sq, squareVariant(v.text(), c, plan.groundY));
      // Relative to the square, so the list reads the same whichever name this square has.
      variants.push_back("./Variant_" + v.text());
    }
    if (variants.size() < 9)
      top.at("squareVariants").fail("the square needs at least 9 decorations to choose from");
    addComponent(sq, {{"type", "LevelSelectionRandomly"}, {"Levels", variants}});
    for (int i = 0; i < 4; ++i) {
      // Lamps stand on the diagonals at radius 20, benches on the axes at radius 17: for i = 0 the
      // lamp is at about (14.1, 14.1) from the centre and the bench at (0, 17).
      double a = (45 + 90 * i) * kPi / 180;
      P2 p = c + P2{std::sin(a) * 20, std::cos(a) * 20};
      addSolid(plan, Rect::around(p, 0.4, 0.4), "square lamp", 0.5);
      addChild(sq, lampModel("Lamp" + std::to_string(i), p, plan.groundY));
      // Benches between the lamps.
      double ab = (90 * i) * kPi / 180;
      P2 q = c + P2{std::sin(ab) * 17, std::cos(ab) * 17};
      json bench = object("Bench" + std::to_string(i), {q.x, plan.groundY + 0.35, q.z}, {0, 90.0 * i, 0});
      addComponent(bench, meshView("box", {3.2, 0.7, 0.9}, "Wood"));
      addComponent(bench, collider({}, {3.2, 0.7, 0.9}));
      addComponent(bench, {{"type", "Body"}, {"mass", 50}, {"resting", true}});  // pushed aside, not a wall
      addChild(sq, bench);
      // Square, as long as the bench on both sides, so it covers the bench at each of its four
      // headings.
      plan.solids.push_back({Rect::around(q, 3.2, 3.2), "bench"});
    }
    counts.things["square decorations"] += static_cast<int>(variants.size());
    addChild(town, sq);
  }

  void woods() {
    int n = 0;
    for (auto& w : Node(plan.doc, plan.file).listOr("woods")) {
      Node r = w.at("rect");
      Rect area{r.at(size_t{0}).number(), r.at(size_t{1}).number(), r.at(size_t{2}).number(),
                r.at(size_t{3}).number()};
      if (area.empty()) r.fail("expected [x0, z0, x1, z1] with x0 < x1 and z0 < z1");
      // Keyed by position in the list: a wood inserted earlier deals new trees to those after it.
      Dice dice("woods:" + std::to_string(n++));
      scatterTrees(area, w.positive("density"), dice, true);
    }
  }
};

}  // namespace

// The order of the calls is the order of precedence. Streets come first because later steps ask
// for pavement heights. The edge, light rows and banners are recorded before trees, snowmen and
// lamps, which then take only the room left. Afterwards plan.edges is filled for the small map.
json dressTown(TownPlan& plan, const std::vector<P2>& keepOut, TownCounts& counts) {
  Dresser d{plan, keepOut, counts};
  d.ground();
  d.streets();
  addChild(d.town, townEdge(plan, keepOut, counts));
  json houses = object("Houses");
  for (auto& h : plan.houseObjects) addChild(houses, h);
  counts.things["houses and shops"] = static_cast<int>(plan.houseObjects.size());
  addChild(d.town, houses);
  d.lightRows();
  d.banners();
  d.blocks();
  d.yards();
  d.lamps();
  d.woods();
  counts.objects = countObjects(d.town);
  return d.town;
}

}  // namespace scenegen

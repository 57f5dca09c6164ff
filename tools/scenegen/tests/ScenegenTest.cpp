// The scene generator: the road network's geometry, the town and level
// plans built from the real layout (the guarantees the level scene relies
// on), and the errors a bad layout gets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "Assemble.hpp"
#include "Carts.hpp"
#include "Includes.hpp"
#include "KeyTags.hpp"
#include "Levels.hpp"
#include "MenuLevels.hpp"
#include "Town.hpp"
#include "TownCopies.hpp"
#include "LayoutErrorText.hpp"

namespace scenegen {
namespace {

std::string layoutFile(const char* name) { return std::string(SANTA_LAYOUT_DIR) + "/" + name; }

// For a road along x, `at` is its z and from..to its stretch in x; otherwise the two swap. N, with
// at 20 and not along x, is thus the line x = 20, which meets E (z = 0) at {20, 0}.
Road road(const std::string& name, bool alongX, double at, double from, double to, double width) {
  Road r;
  r.name = name;
  r.alongX = alongX;
  r.at = at;
  r.from = from;
  r.to = to;
  r.width = width;
  return r;
}

TEST(RoadNetworkTest, CrossingsTeesAndRoadsThatMissEachOther) {
  RoadNetwork net;
  net.add(road("E", true, 0, -100, 100, 10), "E");
  net.add(road("N", false, 20, -50, 50, 12), "N");      // crosses E
  net.add(road("T", false, -60, 0, 80, 8), "T");        // ends inside E's strip: a tee
  net.add(road("Far", false, 300, -50, 50, 8), "Far");  // beyond E's end
  // The crossings are asked for only after connect(), which runs once all four roads are in.
  net.connect();
  const Road& e = *net.find("E");
  const Crossing* c = net.crossing(e, *net.find("N"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->at, (P2{20, 0}));
  // The square takes its width from N (12) and its depth from E (10), the strip that each road
  // covers at the meeting.
  EXPECT_DOUBLE_EQ(c->square.width(), 12);
  EXPECT_DOUBLE_EQ(c->square.depth(), 10);
  EXPECT_NE(net.crossing(e, *net.find("T")), nullptr);
  EXPECT_EQ(net.crossing(e, *net.find("Far")), nullptr);
  EXPECT_EQ(net.crossing(*net.find("N"), *net.find("T")), nullptr);  // parallel
  auto on = net.crossingsOn(e);
  ASSERT_EQ(on.size(), 2u);
  // The crossings come in order along the road, not in the order the roads were added: T's at x =
  // -60 precedes N's at x = 20.
  EXPECT_LT(e.along(on[0]->at), e.along(on[1]->at));

  // A start stands on a road facing along it, inside its edges by the margin.
  EXPECT_EQ(net.roadAlong({-30, 3.5}, -90, 1.0), &e);
  // E is 10 wide, so its edges lie 5 from the centre line, and a margin of 1 leaves 4: 3.5 is
  // accepted above, 4.5 is not.
  EXPECT_EQ(net.roadAlong({-30, 4.5}, -90, 1.0), nullptr);   // too near the kerb
  EXPECT_EQ(net.roadAlong({-30, 0}, 0, 1.0), nullptr);       // facing across it
  EXPECT_EQ(net.roadAlong({-30, 0}, 45, 1.0), nullptr);      // not along any road
  EXPECT_TRUE(net.lineOnRoads({-90, 0}, {20, 0}, 1.0));      // along E to the crossing
  EXPECT_TRUE(net.lineOnRoads({20, 0}, {20, 45}, 1.0));      // then up N
  EXPECT_FALSE(net.lineOnRoads({-90, 0}, {20, 40}, 1.0));    // cutting the corner leaves the roads
  EXPECT_FALSE(net.lineOnRoads({-90, 4.5}, {0, 4.5}, 1.0));  // too near the kerb
  // The box is clear of E, whose edge is at z = 5, but stands on N, which covers x from 14 to 26.
  // The next one lies beyond both, even with a margin of 1.
  EXPECT_FALSE(net.clearOfRoads(Rect::around({20, 8}, 2, 2), 0));
  EXPECT_TRUE(net.clearOfRoads(Rect::around({40, 12}, 2, 2), 1.0));
}

TEST(RoadNetworkTest, BadRoadsAreRejectedByName) {
  RoadNetwork net;
  // This add stands outside layoutError because it must succeed; the second argument is the place
  // that messages name.
  net.add(road("E", true, 0, -100, 100, 10), "roads[0]");
  EXPECT_NE(layoutError([&] {
              net.add(road("E", true, 5, 0, 10, 10), "roads[1]");
            }).find("roads[1]: a second road named 'E'"),
            std::string::npos);
  EXPECT_NE(
      layoutError([&] { net.add(road("F", true, 5, 10, 0, 10), "roads[2]"); }).find("'to' must lie beyond"),
      std::string::npos);
}

// The real layout, planned once for the tests below.
struct RealLayout {
  // Members are initialised in the order they are declared, and `levels` reads both `town` and
  // `carts`, so it has to stay last. pace(0) is the slowest cart, as speeds grow along the garage.
  TownPlan town = planTown(readJsonFile(layoutFile("town.json")), "town.json");
  CartModels carts{readJsonFile(layoutFile("carts.json")), "carts.json"};
  LevelPlan levels = planLevels(readJsonFile(layoutFile("levels.json")), "levels.json", town, carts.pace(0));
};
// Built on the first call and then shared, hence the const reference: a test that wants a change
// reads the JSON again and plans its own. A LayoutError in the real files surfaces in whichever
// test calls this first.
const RealLayout& real() {
  static RealLayout r;
  return r;
}

TEST(TownPlanTest, HousesFaceTheirRoadAndKeepOffEveryRoadAndPavement) {
  const TownPlan& t = real().town;
  // Keeps the loop from passing on an empty or nearly empty town.
  ASSERT_GT(t.houses.size(), 150u);
  for (auto& h : t.houses) {
    Rect fp = footprint(h.at, h.width, h.depth, h.heading);
    // The 0.1 of slack lets a front stand right on the pavement's outer edge without rounding
    // deciding the result.
    EXPECT_TRUE(t.roads.clearOfRoads(fp, t.sidewalk - 0.1)) << h.name;
    // The front faces the road: the door lies between the house and the road's centre line.
    double houseAcross = h.road->across(h.at), doorAcross = h.road->across(h.door);
    // across() gives the coordinate at right angles to the road, so its difference from `at` is
    // the distance from the centre line; fabs makes the check hold for houses on either side.
    EXPECT_LT(std::fabs(doorAcross - h.road->at), std::fabs(houseAcross - h.road->at)) << h.name;
    // The door is at the outer edge of the pavement: with a road 10 wide and a pavement of 3, for
    // example, 5 + 3 = 8 from the centre line.
    EXPECT_NEAR(std::fabs(doorAcross - h.road->at), h.road->half() + t.sidewalk, 1e-6) << h.name;
  }
}

TEST(LevelPlanTest, EveryRouteRunsOnRoadsFromItsStartToAChildAndGrowsWithTheLevel) {
  const LevelPlan& lp = real().levels;
  const TownPlan& t = real().town;
  // Both sizes are asserted first because front(), back() and the indexes 10 to 19 below rely on
  // them.
  ASSERT_EQ(lp.delivery.size(), 20u);
  ASSERT_EQ(lp.parking.size(), 20u);
  for (auto* list : {&lp.delivery, &lp.parking}) {
    // The first route must measure 135 to 165 and the last 570 to 630, and each one in between
    // must be longer than the one before it, with no ties.
    EXPECT_NEAR(list->front().length, 150, 15);
    EXPECT_NEAR(list->back().length, 600, 30);
    for (size_t i = 0; i < list->size(); ++i) {
      const Route& r = (*list)[i];
      if (i > 0) {
        EXPECT_GT(r.length, (*list)[i - 1].length) << r.id;
      }
      EXPECT_NE(t.roads.roadAlong(r.start, r.heading, 1.0), nullptr) << r.id;
      ASSERT_GE(r.checkpoints.size(), 2u) << r.id;
      // Straight from point to point stays on the road, and each point lies inside its own trigger.
      P2 prev = r.start;
      // `prev` walks the chain from the start through each checkpoint, and the leg to the delivery
      // point is checked after the loop, so the whole route is tested for staying 1 unit inside
      // the road edges. The limit of 48.5 applies to the legs that end at a checkpoint, not to
      // that last one.
      for (auto& cp : r.checkpoints) {
        EXPECT_TRUE(t.roads.lineOnRoads(prev, cp.at, 1.0)) << r.id;
        EXPECT_TRUE(cp.trigger.contains(cp.at)) << r.id;
        EXPECT_LE(distance(prev, cp.at), 48.5) << r.id;
        prev = cp.at;
      }
      EXPECT_TRUE(t.roads.lineOnRoads(prev, r.deliveryAt, 1.0)) << r.id;
      EXPECT_GE(distance(r.start, r.checkpoints.front().at), 12) << r.id;
      // The child waits on the pavement in front of the delivery house, a short walk from the cart.
      double walk = distance(r.kidAt, r.deliveryAt);
      EXPECT_GT(walk, 5) << r.id;
      EXPECT_LT(walk, 16) << r.id;
      EXPECT_FALSE(t.roads.onRoad(r.kidAt)) << r.id;
      // Only the routes of the parking list have their Santa's place checked: more than 2.5 units
      // from the start and at most 5.
      if (!r.delivery) {
        double santa = distance(r.santaAt, r.start);
        EXPECT_GT(santa, 2.5) << r.id;
        EXPECT_LE(santa, 5.0) << r.id;
      }
      // The autopilot must leave the spare share unused, while a person may take the whole
      // countdown. With 100 seconds and a spare of 0.2, the limits would be 80 and 100.
      EXPECT_LE(r.autopilotSeconds, lp.countdownSeconds * (1 - lp.spare)) << r.id;
      EXPECT_LE(r.personSeconds, lp.countdownSeconds) << r.id;
    }
  }
  // Index 10 is level 11: levels 11 to 20 reuse the starts of 1 to 10 in the same order, but each
  // must end at another house than its counterpart.
  for (int i = 10; i < 20; ++i) {
    EXPECT_EQ(lp.delivery[i].start, lp.delivery[i - 10].start);
    EXPECT_NE(lp.delivery[i].house, lp.delivery[i - 10].house);
  }
}

TEST(LevelPlanTest, TheSlowestAutopilotKeepsAFifthToAThirdOfTheCountdownOnTheLongestRoute) {
  const LevelPlan& lp = real().levels;
  // Takes the longest autopilot time of both modes, since one countdown serves them all. If it
  // were 90 of 120 seconds, the share left would be 1 - 0.75 = 0.25, within the bounds.
  double longest = 0;
  for (auto* list : {&lp.delivery, &lp.parking})
    for (auto& r : *list) longest = std::max(longest, r.autopilotSeconds);
  double left = 1 - longest / lp.countdownSeconds;
  EXPECT_GE(left, 0.20) << longest << " s of " << lp.countdownSeconds;
  EXPECT_LE(left, 0.35) << longest << " s of " << lp.countdownSeconds;
}

// Plans the real levels with one change made to levels.json.
std::string levelsWith(const std::function<void(json&)>& change) {
  // The file is read anew on each call, so one case's change does not reach the next. The town and
  // the pace are the real ones, which leaves the change as the source of the fault; "" means that
  // the plan was accepted.
  json doc = readJsonFile(layoutFile("levels.json"));
  change(doc);
  return layoutError([&] { planLevels(doc, "levels.json", real().town, real().carts.pace(0)); });
}

TEST(LevelPlanTest, BadRoutesNameTheLevelAndTheFault) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    std::string expected;
  };
  // Each expected text is only a part of the message, and "delivery[10]" checks no more than the
  // place. The two countdown cases show limits on both sides: 60 seconds is refused as too short
  // and 120 as too long.
  const Case cases[] = {
      {"unknown road", [](json& d) { d["delivery"][3]["roads"] = {"Nowhere"}; },
       "levels.json.delivery[3].roads[0]: no road named 'Nowhere'"},
      {"parallel roads", [](json& d) { d["delivery"][1]["roads"] = {"N1"}; },
       "delivery[1].roads[0]: road N3 does not cross N1"},
      {"turn behind the start", [](json& d) { d["delivery"][0]["roads"] = {"N7"}; },
       "delivery[0].roads[0]: the start faces away"},
      {"start off the roads",
       [](json& d) {
         d["parking"][4]["start"] = {-800, 400, 180};
       },
       "parking[4].start: the start stands on no road"},
      {"no house there", [](json& d) { d["delivery"][0]["end"] = -1500; },
       "delivery[0].end: no house on the north side of E7"},
      {"shorter than the level before",
       [](json& d) {
         // Level 6 becomes a copy of level 1 with its number set to fit its new place, so what is
         // wrong with it is its length, no greater than level 5's.
         d["parking"][5] = d["parking"][0];
         d["parking"][5]["level"] = 6;
       },
       "parking[5]: parking level 6"},
      {"a repeat ending at the same house",
       [](json& d) {
         // Level 11 shares its start with level 1, so giving it the same roads and end makes it
         // finish at the same house, which a repeat may not do.
         d["delivery"][10]["roads"] = d["delivery"][0]["roads"];
         d["delivery"][10]["end"] = d["delivery"][0]["end"];
       },
       "delivery[10]"},
      {"countdown too short", [](json& d) { d["countdown"]["seconds"] = 60; },
       "levels.json.countdown: the slowest cart needs about"},
      {"countdown too long", [](json& d) { d["countdown"]["seconds"] = 120; },
       "levels.json.countdown: the slowest cart needs only about"},
      {"one share", [](json& d) { d["countdown"]["spare"] = 0.2; },
       "levels.json.countdown.spare: expected a list"},
      {"19 levels", [](json& d) { d["parking"].erase(d["parking"].size() - 1); },
       "levels.json.parking: expected 20 levels"},
      {"an autopilot speed besides the cart's", [](json& d) { d["countdown"]["autopilot"]["topSpeed"] = 30; },
       "levels.json.countdown.autopilot.topSpeed: the autopilot drives the slowest cart of carts.json"},
  };
  for (auto& c : cases) {
    std::string msg = levelsWith(c.change);
    EXPECT_NE(msg.find(c.expected), std::string::npos) << c.what << ": " << msg;
  }
}

TEST(TownPlanTest, BadTownsNameTheirFault) {
  json doc = readJsonFile(layoutFile("town.json"));
  // Each fault goes into its own copy of the document, so a message cannot come from an earlier
  // change.
  json noRoad = doc;
  noRoad["blocks"][0]["east"] = "Q9";
  EXPECT_NE(layoutError([&] {
              planTown(noRoad, "town.json");
            }).find("town.json.blocks[0].east: no road named 'Q9'"),
            std::string::npos);
  // E2 is a known road, so the name lookup passes; it is refused because the east side of a block
  // needs a road that runs north-south.
  json crossed = doc;
  crossed["blocks"][0]["east"] = "E2";
  EXPECT_NE(
      layoutError([&] { planTown(crossed, "town.json"); }).find("blocks[0].east: road E2 runs east-west"),
      std::string::npos);
  // A road laid over a block runs into its houses.
  json over = doc;
  // X covers z from 195 to 205 between x = -830 and -780. The road is valid in itself, and the
  // fault appears only when the houses are checked against it.
  over["roads"].push_back(
      {{"name", "X"}, {"along", "x"}, {"at", 200}, {"from", -830}, {"to", -780}, {"width", 10}});
  EXPECT_NE(layoutError([&] { planTown(over, "town.json"); }).find("would stand on road X"),
            std::string::npos);
}

TEST(TownCopiesTest, ThreeTownsSideBySideHoldThriceTheHousesAndKeepTheFirstWhereItWas) {
  const TownPlan& one = real().town;
  // Repeating works on the JSON document, before planning, so the copies go through the same
  // planTown checks as the original.
  json doc = repeatTown(readJsonFile(layoutFile("town.json")), 3, "town.json");
  TownPlan three = planTown(doc, "town.json");
  ASSERT_EQ(three.houses.size(), 3 * one.houses.size());
  for (size_t i = 0; i < one.houses.size(); ++i) {  // the levels' houses stand where they stood
    EXPECT_EQ(three.houses[i].name, one.houses[i].name);
    EXPECT_EQ(three.houses[i].at, one.houses[i].at);
  }
  // Every copy's house is its original's, a bounds' width (995 units) further west.
  const size_t n = one.houses.size();
  for (size_t i = 0; i < 2 * n; ++i) {
    const House& h = three.houses[n + i];
    // i / n is a whole-number division that gives 0 for the second town and 1 for the third, so
    // the shifts are 995 and 1990 units. The z below is compared exactly because the copies move
    // only in x.
    EXPECT_NEAR(h.at.x, one.houses[i % n].at.x - 995.0 * (1 + i / n), 1e-6) << h.name;
    EXPECT_EQ(h.at.z, one.houses[i % n].at.z) << h.name;
  }
  EXPECT_EQ(three.roads.roads().size(), 3 * one.roads.roads().size());
  // Exactly three times as many: a road reaching into the neighbouring copy would add crossings of
  // its own.
  EXPECT_EQ(three.roads.crossings().size(), 3 * one.roads.crossings().size());  // the copies do not meet
  // Dressed, nothing solid stands on any road (the generator throws if something would).
  TownCounts counts;
  // dressTown fills `counts`, so the counts are read only after this call. It is also given the
  // spots that the level plan reserves.
  json town = dressTown(three, reservedSpots(real().levels), counts);
  EXPECT_EQ(counts.things["houses and shops"], static_cast<int>(3 * one.houses.size()));
  for (auto& s : three.solids) EXPECT_TRUE(three.roads.clearOfRoads(s.rect, 0)) << s.what;
  std::set<std::string> names;
  // insert() reports false for a name already in the set, so two groups with the same name fail
  // here. The copies keep theirs apart with a number: Square, Square2, Square3.
  for (auto& group : town["children"]) EXPECT_TRUE(names.insert(group["name"].get<std::string>()).second);
  EXPECT_TRUE(names.count("Square") && names.count("Square2") && names.count("Square3"));
  EXPECT_EQ(town["children"][0]["name"], "Ground");
  // The west bound moves with the copies, from -915 to -915 - 1990 = -2905.
  EXPECT_DOUBLE_EQ(doc["bounds"][0].get<double>(), -915 - 2 * 995.0);

  EXPECT_NE(layoutError([&] { repeatTown(doc, 0, "town.json"); }).find("1 to 9 times, not 0"),
            std::string::npos);
  json badTraffic = readJsonFile(layoutFile("town.json"));
  // The fault lies in the traffic's road list, and repeatTown reports it itself, without planTown
  // being called.
  badTraffic["traffic"][0]["roads"][0] = "Q9";
  EXPECT_NE(layoutError([&] { repeatTown(badTraffic, 2, "town.json"); }).find("no road named 'Q9'"),
            std::string::npos);
}

TEST(CartModelsTest, DrivableCartsGetTheirColliderAndWheelsAtItsBottomCorners) {
  CartModels carts(readJsonFile(layoutFile("carts.json")), "carts.json");
  ASSERT_EQ(carts.count(), 7);
  EXPECT_EQ(carts.name(0), "MONSTER JEEP");
  EXPECT_EQ(carts.name(6), "FURIOUS BEER CART");
  std::vector<std::string> animals;
  // fill() adds to an object that already has its name: components and children go into it, and
  // the paths of its animals into the list passed last.
  json jeep = {{"name", "Cart0"}};
  carts.fill(jeep, 0, true, "/Carts/Cart0", animals);
  EXPECT_TRUE(animals.empty());
  const json* box = nullptr;
  bool vehicle = false;
  for (auto& c : jeep["components"]) {
    if (c["type"] == "BoxVolume") box = &c;
    if (c["type"] == "Vehicle") vehicle = c["cartIndex"] == 0;
  }
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(vehicle);
  double w = (*box)["size"][0], h = (*box)["size"][1], l = (*box)["size"][2];
  // With the centre at half the height, the bottom of the box is at 0.
  EXPECT_DOUBLE_EQ((*box)["center"][1].get<double>(), h / 2);  // standing on the ground
  int wheels = 0;
  for (auto& ch : jeep["children"]) {
    // rfind with position 0 can match only at the very start, so this tests for the prefix
    // "Wheel".
    if (ch["name"].get<std::string>().rfind("Wheel", 0) != 0) continue;
    ++wheels;
    // Wheels sit 0.4 of the width to either side and 0.35 of the length to front and back, so a
    // box 2 wide has them at x = 0.8 and -0.8.
    EXPECT_NEAR(std::fabs(ch["position"][0].get<double>()), 0.4 * w, 1e-3);
    EXPECT_NEAR(std::fabs(ch["position"][2].get<double>()), 0.35 * l, 1e-3);
    // The height is 0.22 of the box's, held between 0.22 and 0.45: a box 1.5 high gives 0.33, one
    // 3 high would give 0.66 and gets 0.45.
    EXPECT_NEAR(ch["position"][1].get<double>(), std::clamp(0.22 * h, 0.22, 0.45), 1e-3);
  }
  EXPECT_EQ(wheels, 4);

  // A deer cart: its animals run in the level scene, stand still in the showroom.
  json sleigh = {{"name", "Cart2"}}, shown = {{"name", "Cart2"}};
  // The path passed in is the prefix of each path that comes back, so it must be where the cart
  // will stand in the scene.
  carts.fill(sleigh, 2, true, "/Carts/Cart2", animals);
  ASSERT_EQ(animals, (std::vector<std::string>{"/Carts/Cart2/Animal0", "/Carts/Cart2/Animal1"}));
  std::vector<std::string> none;
  carts.fill(shown, 2, false, "/Showroom/Carts/Cart2", none);
  // The contains() check is needed because [] on a const object requires the key to exist, and a
  // child may have no components.
  auto hasType = [](const json& o, const char* type) {
    if (o.contains("components"))
      for (auto& c : o["components"])
        if (c["type"] == type) return true;
    return false;
  };
  EXPECT_FALSE(hasType(shown, "Vehicle"));
  EXPECT_FALSE(hasType(shown, "BoxVolume"));
  int runners = 0;
  for (auto& ch : sleigh["children"])
    if (ch["name"].get<std::string>().rfind("Animal", 0) == 0)
      runners += hasType(ch, "DeerAnimONOFF") && hasType(ch, "AnimationController");
  EXPECT_EQ(runners, 2);
  for (auto& ch : shown["children"]) {
    if (ch["name"].get<std::string>().rfind("Animal", 0) == 0) {
      EXPECT_FALSE(hasType(ch, "DeerAnimONOFF"));
    }
  }
}

// A drivable cart's Vehicle carries its "driving", and the carts get stronger along the garage.
TEST(CartModelsTest, DrivableCartsDriveWithTheirRecordsFiguresGrowingAlongTheGarage) {
  const CartModels& carts = real().carts;
  json previous;
  for (int i = 0; i < carts.count(); ++i) {
    SCOPED_TRACE(i);
    json o = {{"name", "Cart"}};
    std::vector<std::string> animals;
    carts.fill(o, i, true, "/Cart", animals);
    // Starts as null, so a cart that gets no Vehicle fails the is_object() assertion instead of
    // being compared.
    json vehicle;
    for (auto& c : o["components"])
      if (c["type"] == "Vehicle") vehicle = c;
    ASSERT_TRUE(vehicle.is_object());
    EXPECT_EQ(vehicle["cartIndex"], i);
    EXPECT_EQ(vehicle["topSpeed"].get<double>(), carts.pace(i).topSpeed);
    EXPECT_EQ(vehicle["acceleration"].get<double>(), carts.pace(i).acceleration);
    EXPECT_TRUE(vehicle["gears"].is_number_integer());
    if (i > 0) {
      // These three must rise with every cart, while the gears may stay the same from one to the
      // next. The first cart has nothing to be compared with.
      for (const char* field : {"topSpeed", "acceleration", "handling"})
        EXPECT_GT(vehicle[field], previous[field]) << field;
      EXPECT_GE(vehicle["gears"], previous["gears"]);
    }
    previous = vehicle;
  }
}

TEST(CartModelsTest, BadDrivingFiguresNameTheCartAndTheField) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    std::string expected;
  };
  // A cart without "driving" is named by its index alone; the faults inside "driving" add the
  // cart's name. For gears, 4.5 fails as not whole, and 0 is whole but below the minimum.
  const Case cases[] = {
      {"no driving", [](json& c) { c.erase("driving"); }, "carts.json.carts[3]: missing 'driving'"},
      {"no top speed", [](json& c) { c["driving"].erase("topSpeed"); },
       "carts.json.carts[3] (TESLA HIGH SPEED).driving: missing 'topSpeed'"},
      {"no grip", [](json& c) { c["driving"]["handling"] = 0; },
       "(TESLA HIGH SPEED).driving.handling: must be above 0"},
      {"a text", [](json& c) { c["driving"]["steerAngle"] = "wide"; },
       "(TESLA HIGH SPEED).driving.steerAngle: expected a number"},
      {"half a gear", [](json& c) { c["driving"]["gears"] = 4.5; },
       "(TESLA HIGH SPEED).driving.gears: expected a whole number"},
      {"no gears", [](json& c) { c["driving"]["gears"] = 0; },
       "(TESLA HIGH SPEED).driving.gears: must be 1 or more"},
      {"a misspelt field", [](json& c) { c["driving"]["topSpeeed"] = 14; },
       "(TESLA HIGH SPEED).driving.topSpeeed: unknown field"},
  };
  for (auto& c : cases) {
    json doc = readJsonFile(layoutFile("carts.json"));
    c.change(doc["carts"][3]);
    // Building the object is enough, as the constructor checks the figures; no cart has to be
    // filled.
    std::string msg = layoutError([&] { CartModels{doc, "carts.json"}; });
    EXPECT_NE(msg.find(c.expected), std::string::npos) << c.what << ": " << msg;
  }
}

TEST(AssembleTest, MarkersAreFilledAndUnknownOnesNamed) {
  // json::array is spelled out because a braced list made only of pairs that begin with a text
  // would become an object.
  json scene = {
      {"objects",
       json::array({"@town",
                    {{"name", "Boss"},
                     {"components", json::array({{{"type", "Ctl"}, {"Seconds", "@countdown"}}})}}})}};
  Fills fills;
  fills.objects["@town"] = {json{{"name", "Town"}}};
  fills.values["@countdown"] = 120;
  // A marker in a list gives way to objects from fills.objects, one in a field to a value from
  // fills.values that stays a number. The last argument holds documents whose entries end up under
  // the scene's "assets".
  completeScene(scene, "T.base.json", fills, {{{"materials", {{"Snow", {{"color", {1, 1, 1}}}}}}}});
  ASSERT_EQ(scene["objects"].size(), 2u);
  EXPECT_EQ(scene["objects"][0]["name"], "Town");
  EXPECT_EQ(scene["objects"][1]["components"][0]["Seconds"], 120);
  EXPECT_TRUE(scene["assets"]["materials"].contains("Snow"));

  json bad = {
      {"objects",
       json::array({{{"name", "A"}, {"components", json::array({{{"type", "X"}, {"f", "@nothing"}}})}}})}};
  EXPECT_NE(layoutError([&] {
              completeScene(bad, "T.base.json", Fills{}, {});
            }).find("T.base.json: objects[0].components[0].f: unknown marker '@nothing'"),
            std::string::npos);
}

TEST(AssembleTest, MarkersInChildrenListsStandForGeneratedChildren) {
  json scene = {{"objects", json::array({{{"name", "Panel"},
                                          {"children", json::array({{{"name", "Title"}}, "@buttons"})}}})}};
  Fills fills;
  // One marker may stand for several objects: both take its place in order, so Title stays first
  // and the list grows from two entries to three.
  fills.objects["@buttons"] = {json{{"name", "B1"}}, json{{"name", "B2"}}};
  completeScene(scene, "T.base.json", fills, {});
  const json& children = scene["objects"][0]["children"];
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[1]["name"], "B1");
  EXPECT_EQ(children[2]["name"], "B2");

  json bad = {{"objects", json::array({{{"name", "P"}, {"children", json::array({"@nothing"})}}})}};
  EXPECT_NE(layoutError([&] {
              completeScene(bad, "T.base.json", Fills{}, {});
            }).find("T.base.json: objects[0].children[0]: unknown marker '@nothing'"),
            std::string::npos);
}

// A button calling a key's operation gets that key's tag, in children too; one that calls
// operations of two keys, or carries another tag, is named.
TEST(AssembleTest, ButtonsOfKeysAreTaggedAndConflictsNamed) {
  // Builds a button with one onClick entry per call; `extra` is laid over the finished object,
  // which is how a case gives it a tag beforehand.
  auto button = [](const std::string& name, json calls, json extra = json::object()) {
    json onClick = json::array();
    for (auto& c : calls) onClick.push_back({{"target", "/Ctl"}, {"call", c}});
    json o = {{"name", name}, {"components", json::array({{{"type", "PushButton"}, {"onClick", onClick}}})}};
    o.update(extra);
    return o;
  };
  json panel = {{"name", "Call"},
                {"children",
                 json::array({button("Answer", {"RecieveCall"}), button("Busy", {"BusyCall"}),
                              button("Hint", {"ShowHint"}), button("Close", {"Close"}, {{"tag", "Back"}})})}};
  json scene = {{"objects", json::array({panel, button("Exit", {"PlaySound", "Exit"})})}};
  // Calls that belong to no key are passed over: Exit also calls PlaySound and still gets "Leave".
  // Close keeps "Back" because its own tag agrees with its key.
  completeScene(scene, "T.base.json", Fills{}, {});
  const json& kids = scene["objects"][0]["children"];
  EXPECT_EQ(kids[0]["tag"], "Answer");
  EXPECT_EQ(kids[1]["tag"], "Decline");
  EXPECT_FALSE(kids[2].contains("tag")) << "a button of no key stays untagged";
  EXPECT_EQ(kids[3]["tag"], "Back");
  EXPECT_EQ(scene["objects"][1]["tag"], "Leave");

  // Resume belongs to 'Back' and Pause to 'Pause', so one button cannot serve both; the second
  // case carries a tag other than its key's.
  struct Bad {
    json object;
    const char* message;
  } bad[] = {
      {button("Both", {"Resume", "Pause"}),
       "T.base.json/Both: the button calls operations of two keys ('Back' and 'Pause')"},
      {button("Odd", {"SoundOn"}, {{"tag", "Player"}}),
       "T.base.json/Odd: tagged 'Player' but its button is for the key of 'Sound'"},
  };
  for (auto& b : bad) {
    json s = {{"objects", json::array({b.object})}};
    EXPECT_NE(layoutError([&] { completeScene(s, "T.base.json", Fills{}, {}); }).find(b.message),
              std::string::npos)
        << b.message;
  }
}

// The variant places the carts for level index i (1..19) where Delivery level i starts, and Delivery
// levels 11-20 start where 1-10 do; index 0 does not place them. Each index's route must start there.
TEST(LevelPlanTest, EveryVariantRouteStartsWhereItsLevelIndexPlacesTheCarts) {
  const auto routes = variantRoutes(real().levels);
  ASSERT_EQ(routes.size(), 20u);
  // A set of pointers, so a route used for two indexes would leave fewer than 20.
  std::set<const Route*> distinct(routes.begin(), routes.end());
  EXPECT_EQ(distinct.size(), 20u) << "every Delivery route once";
  for (size_t i = 1; i < routes.size(); ++i) {
    // Index 1 is compared with delivery[0], index 10 with delivery[9], and index 11 with
    // delivery[0] again.
    const Route& placedAt = real().levels.delivery[(i - 1) % 10];
    EXPECT_EQ(routes[i]->start, placedAt.start) << "index " << i;
    EXPECT_EQ(routes[i]->heading, placedAt.heading) << "index " << i;
  }
}

// Follows `path` ("/A/B") from the scene's objects by name; null when a step is missing.
const json* objectAt(const json& objects, const std::string& path) {
  const json* list = &objects;
  const json* found = nullptr;
  // For "/A/B", `at` begins at 1, past the slash, reads "A" up to 2, goes on to 3 for "B", and
  // ends the loop at 5. The result points into `objects`, which must outlive it.
  for (size_t at = 1; at <= path.size();) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(at, end - at);
    found = nullptr;
    for (auto& o : *list)
      if (o.is_object() && o.value("name", std::string()) == name) found = &o;
    if (!found) return nullptr;
    list = found->contains("children") ? &(*found)["children"] : nullptr;
    // An object without children is a valid last step, but if the path goes on there is no list
    // left to search.
    if (!list && end < path.size()) return nullptr;
    at = end + 1;
  }
  return found;
}

// The real menu template completed for a plan of 3 Delivery and 2 Parking routes: each mode gets one
// button per route calling its own method with the level number, and every path the menu controller
// and the done marks hold names one of them.
TEST(MenuLevelsTest, EachModeGetsAButtonPerRouteAndEveryListedPathNamesOne) {
  // The routes are left as default values, since the test uses only their number; 3 and 2 differ
  // so that mixing up the modes would show.
  LevelPlan plan;
  plan.delivery.resize(3);
  plan.parking.resize(2);
  Fills fills;
  // The fills must be ready before completeScene runs, which puts them in place of the template's
  // markers.
  fillMenuLevels(fills, plan);
  json menu = Definitions(SANTA_LAYOUT_DIR).readTemplate("MainMenu.base.json");
  completeScene(menu, "MainMenu.base.json", fills, {});
  const json& objects = menu["objects"];

  struct Mode {
    const char* levels;
    const char* call;
    size_t count;
    const char *buttons, *locks;
  };
  for (const Mode& m :
       {Mode{"/Canvas/LevelSelectionPanel/Levels", "OnClickLevel", 3, "levelLocks", "levelLocksImage"},
        Mode{"/Canvas/LevelSelectionPanel2/Levels", "OnClickLevel2", 2, "levelLocks2", "levelLocksImage2"}}) {
    const json* levels = objectAt(objects, m.levels);
    ASSERT_NE(levels, nullptr) << m.levels;
    ASSERT_EQ((*levels)["children"].size(), m.count) << m.levels;
    for (size_t i = 0; i < m.count; ++i) {
      json button;
      for (const json& c : (*levels)["children"][i]["components"])
        if (c["type"] == "PushButton") button = c;
      const json& click = button["onClick"][0];
      EXPECT_EQ(click["call"], m.call) << m.levels << " button " << i;
      // Levels count from 1, so button 0 passes 1. Button 2 is level 3, and its reason reads
      // "Finish level 2 first"; the first button has none to give.
      EXPECT_EQ(click["arg"], static_cast<int>(i) + 1) << m.levels << " button " << i;
      // A locked level says which one opens it.
      EXPECT_EQ(button["reason"], i == 0 ? "" : "Finish level " + std::to_string(i) + " first") << m.levels;
    }
    // Components are taken by position here and below: the controller must stay the first on its
    // object, and the one holding "Marks" the second on the Levels object.
    const json& controller = (*objectAt(objects, "/MenuController"))["components"][0];
    std::vector<json> lists = {controller[m.buttons], controller[m.locks],
                               (*levels)["components"][1]["Marks"]};
    for (const json& list : lists) {
      ASSERT_TRUE(list.is_array()) << m.levels;
      EXPECT_EQ(list.size(), m.count) << m.levels;
      for (auto& path : list) EXPECT_NE(objectAt(objects, path.get<std::string>()), nullptr) << path;
    }
  }
}

}  // namespace
}  // namespace scenegen

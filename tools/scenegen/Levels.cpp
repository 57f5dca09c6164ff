/*
 * Lays the levels out as routes on the town's roads and checks that they fit the countdown.
 * planLevels reads the countdown and two drivers, then calls planRoute for each level, which goes
 * from the start over the road crossings to a delivery house, sets checkpoints between these
 * corners and times the drive with routeSeconds. The steps build on one another: checkpoints need
 * the corners, and the times need the checkpoints. A fault throws a LayoutError at the entry
 * concerned, so a returned plan has passed the checks. reservedSpots and levelReport only read
 * such a plan.
 */
#include "Levels.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Props.hpp"

namespace scenegen {

namespace {

// turnSpeed caps the speed at the end of a leg that slows down; turnPause is a fixed number of
// seconds added for each turn.
struct Driving {
  double topSpeed, acceleration, braking, turnSpeed, turnPause;
  bool slowAtCheckpoints;  // slows down at every checkpoint, not only where the route turns
};

// Seconds to drive `len` units entering at `vin` and leaving at no more than `vout`.
double legSeconds(double len, double vin, double vout, const Driving& d) {
  double a = d.acceleration, b = d.braking, vmax = d.topSpeed;
  // The leg cannot end faster than full acceleration over its length allows, by v^2 = vin^2 + 2 *
  // a * len. From standing with a = 4 and len = 8 that is 8.
  vout = std::min(vout, std::sqrt(vin * vin + 2 * a * len));
  // The highest speed the leg allows when it speeds up, then slows down to vout.
  double peak = std::min(vmax, std::sqrt((2 * a * b * len + b * vin * vin + a * vout * vout) / (a + b)));
  // On a leg too short to brake from vin to vout the formula falls below vin. Raising the peak
  // keeps both time terms below from going negative, and cruise is then clamped to 0.
  peak = std::max({peak, vin, vout});
  // With a = b = 2, len = 18 and both end speeds 0, the peak is 6 (if topSpeed allows): 9 units
  // up, 9 down, no cruising, 3 + 3 = 6 seconds.
  double dUp = (peak * peak - vin * vin) / (2 * a), dDown = (peak * peak - vout * vout) / (2 * b);
  double cruise = std::max(0.0, len - dUp - dDown);
  return (peak - vin) / a + (peak - vout) / b + cruise / peak;
}

// Seconds from the start (standing) through every checkpoint to the delivery point.
double routeSeconds(const Route& r, const Driving& d) {
  double t = 0, v = 0;
  P2 prev = r.start;
  for (const Checkpoint& cp : r.checkpoints) {
    bool last = cp.atDelivery;
    P2 next = cp.at;
    bool turn = cp.turn;
    double len = distance(prev, next);
    // The delivery point catches the cart at any speed.
    double vout = last ? d.topSpeed : (turn || d.slowAtCheckpoints) ? d.turnSpeed : d.topSpeed;
    t += legSeconds(len, v, vout, d);
    // legSeconds returns only the time, so its cap on the leaving speed is repeated here; the two
    // must stay alike, or the next leg would enter at a speed this one never reached.
    v = std::min(vout, std::sqrt(v * v + 2 * d.acceleration * len));
    // The pause adds time but leaves v alone: the next leg still enters at the speed reached at
    // the turn.
    if (turn) t += d.turnPause;
    prev = next;
  }
  return t;
}

// A driver of `levels.json`'s countdown; the autopilot's top speed and acceleration are its cart's, `pace`.
Driving readDriving(const Node& n, const CartPace* pace) {
  if (pace) {
    for (const char* key : {"topSpeed", "acceleration"})
      if (n.has(key)) n.at(key).fail("the autopilot drives the slowest cart of carts.json, at its own speed");
  }
  // Braking must be positive because legSeconds divides by it. Without `pace` the top speed and
  // acceleration come from the file under the same rule.
  return {pace ? pace->topSpeed : n.positive("topSpeed"),
          pace ? pace->acceleration : n.positive("acceleration"),
          n.positive("braking"),
          n.positive("turnSpeed"),
          n.numberOr("turnPause", 0),
          n.flagOr("slowAtCheckpoints", false)};
}

// A rectangle around `p` on road `r`: `along` units along it, across its whole width plus `extra`.
Rect onRoad(const Road& r, P2 p, double along, double extra) {
  return r.alongX ? Rect::around(p, along, r.width + extra) : Rect::around(p, r.width + extra, along);
}

// Plans one level. The route keeps a pointer to its house inside `town`, so `town` must outlive
// the route and its houses must not move.
Route planRoute(const Node& n, bool delivery, int level, const TownPlan& town, double spacing,
                const Driving& pilot, const Driving& person) {
  Route rt;
  rt.delivery = delivery;
  rt.level = level;
  rt.id = (delivery ? "Delivery" : "Parking") + std::to_string(level);
  Node s = n.at("start");
  if (!s.value().is_array() || s.value().size() != 3) s.fail("expected [x, z, heading]");
  rt.start = {s.at(size_t{0}).number(), s.at(size_t{1}).number()};
  rt.heading = s.at(size_t{2}).number();
  const RoadNetwork& net = town.roads;
  const Road* cur = net.roadAlong(rt.start, rt.heading, 1.0);
  if (!cur) s.fail("the start stands on no road facing along it (1 unit inside its edges)");

  // The roads turned onto, in driving order; the road under the start is found from its position
  // and heading and is not listed here.
  std::vector<const Road*> turns;
  for (auto& rn : n.at("roads").list()) {
    const Road* r = net.find(rn.text());
    if (!r) rn.fail("no road named '" + rn.text() + "'");
    turns.push_back(r);
  }
  rt.corners.push_back(rt.start);
  P2 pos = rt.start;
  // Indices run together: corners[0] is the start, corners[k + 1] is the place of
  // turnCrossings[k], and leg k after the first runs on turns[k - 1].
  std::vector<const Crossing*> turnCrossings;
  for (size_t i = 0; i < turns.size(); ++i) {
    const Crossing* c = net.crossing(*cur, *turns[i]);
    if (!c) n.at("roads").at(i).fail("road " + cur->name + " does not cross " + turns[i]->name);
    // Signed distance along the current road; its size alone is tested, as after a turn the route
    // may go either way.
    double d = cur->along(c->at) - cur->along(pos);
    if (std::fabs(d) < 5)
      n.at("roads").at(i).fail("the turn onto " + turns[i]->name +
                               " comes less than 5 units after the last one");
    // Only the first leg has a given heading. A dot product of 0 or less means the crossing is not
    // ahead of the start.
    if (i == 0) {
      P2 f = headingVector(rt.heading);
      if ((f.x * (c->at.x - pos.x) + f.z * (c->at.z - pos.z)) <= 0)
        n.at("roads").at(i).fail("the start faces away from its crossing with " + turns[i]->name);
    }
    rt.corners.push_back(c->at);
    turnCrossings.push_back(c);
    pos = c->at;
    cur = turns[i];
  }

  // The delivery house: the one on the named side of the last road nearest to `end`.
  std::string side = n.choice("house", cur->alongX ? std::vector<std::string>{"north", "south"}
                                                   : std::vector<std::string>{"east", "west"});
  int roadSide = (side == "north" || side == "east") ? 1 : -1;
  double end = n.number("end");
  // On equal distance the house listed first stays chosen.
  const House* best = nullptr;
  for (auto& h : town.houses)
    if (h.road == cur && h.roadSide == roadSide &&
        (!best || std::fabs(cur->along(h.door) - end) < std::fabs(cur->along(best->door) - end)))
      best = &h;
  if (!best || std::fabs(cur->along(best->door) - end) > 20)
    n.at("end").fail("no house on the " + side + " side of " + cur->name + " within 20 units of " +
                     std::to_string(end));
  rt.house = best;
  // `end` only picks the house; the route stops level with its door. With `end` 100 and the door
  // at 93, the delivery point lies at 93.
  double endAlong = cur->along(best->door);
  double last = endAlong - cur->along(pos);
  // Without turns the facing check in the loop above never ran, so the heading is tested against
  // the delivery point instead.
  if (turns.empty()) {
    P2 f = headingVector(rt.heading);
    if ((cur->alongX ? f.x : f.z) * last <= 0) n.at("end").fail("the delivery house lies behind the start");
  }
  if (std::fabs(last) < 20)
    n.at("end").fail("the delivery point comes less than 20 units after the last turn");
  rt.deliveryAt = cur->point(endAlong);
  rt.corners.push_back(rt.deliveryAt);
  rt.turns = static_cast<int>(turns.size());

  // Checkpoints: at every turn and evenly on the straights, at most `spacing` apart.
  for (size_t k = 0; k + 1 < rt.corners.size(); ++k) {
    P2 a = rt.corners[k], b = rt.corners[k + 1];
    double len = distance(a, b);
    rt.length += len;
    bool lastLeg = k + 2 == rt.corners.size();
    const Road* legRoad = k == 0 ? net.roadAlong(rt.start, rt.heading, 1.0) : turns[k - 1];
    // Rounded up so that no part exceeds `spacing`: 95 units at spacing 40 give 3 parts of about
    // 31.7.
    int parts = std::max(1, static_cast<int>(std::ceil(len / spacing)));
    for (int i = 1; i <= parts; ++i) {
      if (lastLeg && i == parts) {
        // The delivery point is the route's last checkpoint, so the guidance arrow points at it to
        // the end instead of keeping the direction of a checkpoint already passed.
        Checkpoint cp;
        cp.at = b;
        cp.atDelivery = true;
        // `cur` has moved on to the last road by now, the one the delivery point lies on.
        cp.trigger = onRoad(*cur, b, 10, 2);
        rt.checkpoints.push_back(cp);
        break;
      }
      P2 p = a + (b - a) * (static_cast<double>(i) / parts);
      // Points under 12 units from the start are left out: with parts of 10 units, the first one
      // kept lies at 20.
      if (k == 0 && distance(p, rt.start) < 12) continue;
      Checkpoint cp;
      cp.at = p;
      cp.turn = !lastLeg && i == parts;
      // A turn is caught anywhere on its crossing and 2 units around it; on a straight the trigger
      // is 8 units long and as wide as the road.
      cp.trigger = cp.turn ? turnCrossings[k]->square.grown(2) : onRoad(*legRoad, p, 8, 0);
      rt.checkpoints.push_back(cp);
    }
  }
  // The delivery point is always added, so fewer than two means that nothing lies between it and
  // the start.
  if (rt.checkpoints.size() < 2) n.fail("the route is too short for a checkpoint");
  rt.deliveryTrigger = rt.checkpoints.back().trigger;
  // Driving straight from point to point keeps a cart on the roads.
  P2 prev = rt.start;
  for (size_t i = 0; i < rt.checkpoints.size(); ++i) {
    P2 next = rt.checkpoints[i].at;
    if (!net.lineOnRoads(prev, next, 1.0))
      n.fail("the line to checkpoint " + std::to_string(i) + " leaves the roads");
    prev = next;
  }

  // Unit vector from the middle of the house out through its door; the child stands half a
  // sidewalk's width beyond the door.
  P2 toRoad = best->door - best->at;
  toRoad = toRoad * (1 / length(toRoad));
  rt.kidAt = best->door + toRoad * (town.sidewalk * 0.5);

  if (!delivery) {
    // Santa starts on the pavement beside the cart, on the side of the nearer kerb unless told.
    const Road* sr = net.roadAlong(rt.start, rt.heading, 1.0);
    double off = sr->across(rt.start) - sr->at;
    // Within half a unit of the road's middle neither kerb counts as nearer, and the positive
    // side, north or east, is taken.
    int sideSign = std::fabs(off) < 0.5 ? 1 : (off > 0 ? 1 : -1);
    if (n.has("santa"))
      sideSign = n.choice("santa", sr->alongX ? std::vector<std::string>{"north", "south"}
                                              : std::vector<std::string>{"east", "west"}) ==
                         (sr->alongX ? "north" : "east")
                     ? 1
                     : -1;
    double walk = n.numberOr("santaDistance", 4.5);
    // The default of 4.5 is inside the range, so this fails only when the key is present and at()
    // can find it.
    if (walk < 2.5 || walk > 5) n.at("santaDistance").fail("Santa starts 2.5 to 5 units from the cart");
    rt.santaAt = sr->alongX ? P2{rt.start.x, rt.start.z + sideSign * walk}
                            : P2{rt.start.x + sideSign * walk, rt.start.z};
  }
  // Both times need the finished checkpoints, since their turn marks decide where a driver slows
  // and pauses.
  rt.autopilotSeconds = routeSeconds(rt, pilot);
  rt.personSeconds = routeSeconds(rt, person);
  return rt;
}

}  // namespace

LevelPlan planLevels(const json& doc, const std::string& file, const TownPlan& town,
                     const CartPace& slowest) {
  Node top(doc, file);
  LevelPlan plan;
  Node cd = top.at("countdown");
  plan.countdownSeconds = cd.integer("seconds");
  auto share = cd.at("spare").list();
  if (share.size() != 2) cd.at("spare").fail("expected [least, most] shares of the countdown left");
  plan.spare = share[0].number(), plan.spareMax = share[1].number();
  // The two shares bound the slowest drive from both sides; equal shares are refused, as they
  // would leave no room between the bounds.
  if (!(plan.spare >= 0 && plan.spare < plan.spareMax && plan.spareMax <= 1))
    cd.at("spare").fail("expected 0 <= least < most <= 1");
  Driving pilot = readDriving(cd.at("autopilot"), &slowest), person = readDriving(cd.at("person"), nullptr);
  double spacing = top.positive("checkpointSpacing");
  for (int mode = 0; mode < 2; ++mode) {
    const char* key = mode == 0 ? "delivery" : "parking";
    auto list = top.at(key).list();
    if (list.size() != 20) top.at(key).fail("expected 20 levels");
    auto& out = mode == 0 ? plan.delivery : plan.parking;
    for (size_t i = 0; i < list.size(); ++i) {
      // Level numbers must match their places, so index i holds level i + 1; the comparison of
      // levels 11 to 20 with 1 to 10 relies on it.
      int level = list[i].integer("level");
      if (level != static_cast<int>(i) + 1)
        list[i].at("level").fail("levels must be listed 1 to 20 in order");
      out.push_back(planRoute(list[i], mode == 0, level, town, spacing, pilot, person));
      // Lengths must strictly grow within each list; equal lengths fail too. Delivery and parking
      // routes are not compared with each other.
      if (i > 0 && out[i].length <= out[i - 1].length)
        list[i].fail(std::string(key) + " level " + std::to_string(level) + " (" +
                     std::to_string(out[i].length) + " units) is not longer than level " +
                     std::to_string(level - 1));
    }
  }
  for (int i = 10; i < 20; ++i) {
    const Route &a = plan.delivery[i - 10], &b = plan.delivery[i];
    Node n = top.at("delivery").at(static_cast<size_t>(i));
    if (!(a.start == b.start) || a.heading != b.heading)
      n.at("start").fail("levels 11 to 20 start where levels 1 to 10 start");
    if (a.house == b.house) n.fail("levels 11 to 20 end at other houses than levels 1 to 10");
  }
  double longest = 0;
  for (auto* list : {&plan.delivery, &plan.parking})
    for (auto& r : *list) longest = std::max(longest, r.autopilotSeconds);
  // With a countdown of 200, spare 0.25 and spareMax 0.5, the longest autopilot time must lie from
  // 100 to 150 seconds.
  if (longest > plan.countdownSeconds * (1 - plan.spare))
    cd.fail("the slowest cart needs about " + std::to_string(static_cast<int>(std::ceil(longest))) +
            " s on the longest route, which leaves less than the required share of " +
            std::to_string(plan.countdownSeconds) + " s");
  if (longest < plan.countdownSeconds * (1 - plan.spareMax))
    cd.fail("the slowest cart needs only about " + std::to_string(static_cast<int>(std::floor(longest))) +
            " s on the longest route: " + std::to_string(plan.countdownSeconds) +
            " s leave it more than the most share");
  // The careful driver needs no share left over, but must finish every route within the whole
  // countdown.
  for (auto* list : {&plan.delivery, &plan.parking})
    for (auto& r : *list)
      if (r.personSeconds > plan.countdownSeconds)
        cd.fail(r.id + " takes a careful driver about " + std::to_string(static_cast<int>(r.personSeconds)) +
                " s, more than the countdown");
  return plan;
}

// Where figures stand at the roadside: the child of each route, and Santa for parking routes only,
// as planRoute sets no santaAt for deliveries.
std::vector<P2> reservedSpots(const LevelPlan& levels) {
  std::vector<P2> out;
  for (auto* list : {&levels.delivery, &levels.parking})
    for (auto& r : *list) {
      out.push_back(r.kidAt);
      if (!r.delivery) out.push_back(r.santaAt);
    }
  return out;
}

std::string levelReport(const LevelPlan& levels) {
  std::string out = "route            length  turns  checkpoints  autopilot(s)  careful driver(s)\n";
  double longest = 0, longestLen = 0;
  std::string longestId;
  char line[160];
  for (auto* list : {&levels.delivery, &levels.parking})
    for (auto& r : *list) {
      std::snprintf(line, sizeof line, "%-14s %8.1f %6d %12zu %13.1f %18.1f\n", r.id.c_str(), r.length,
                    r.turns, r.checkpoints.size(), r.autopilotSeconds, r.personSeconds);
      out += line;
      // The slowest and the longest route are tracked apart, since more turns can make a shorter
      // route slower; the name printed belongs to the slowest, the first one on a tie.
      if (r.autopilotSeconds > longest) longest = r.autopilotSeconds, longestId = r.id;
      longestLen = std::max(longestLen, r.length);
    }
  // The share left is one minus time over countdown: 150 of 200 seconds prints as 25%.
  std::snprintf(line, sizeof line,
                "countdown %d s; longest route %.1f units; slowest autopilot %.1f s on %s (%.0f%% of the "
                "countdown left)\n",
                levels.countdownSeconds, longestLen, longest, longestId.c_str(),
                100 * (1 - longest / levels.countdownSeconds));
  out += line;
  return out;
}

}  // namespace scenegen

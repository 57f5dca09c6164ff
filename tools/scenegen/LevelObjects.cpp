// The objects of the levels: the level content objects, the routes with
// their checkpoints, delivery points and children, the ground arrows, the
// beacons and the guidance arrows that ride above the cart.
#include <cmath>

#include "Levels.hpp"
#include "Props.hpp"

namespace scenegen {

namespace {

json checkpointObject(const std::string& name, const Checkpoint& cp, double groundY, bool shown) {
  P2 c = cp.trigger.centre();
  json o = object(name, {c.x, groundY, c.z});
  if (!shown) o["active"] = false;
  addComponent(o, triggerBox({0, 2, 0}, {cp.trigger.width(), 5, cp.trigger.depth()}));
  addComponent(o, {{"type", "PointCollission"}});
  // The delivery zone, its beacon and its map mark already show the last one.
  if (cp.atDelivery) return o;
  addComponent(o, {{"type", "MapMark"}, {"kind", 0}});
  double d = std::min({cp.trigger.width(), cp.trigger.depth(), 11.0});
  json ring = part("Ring", "cylinder", {cp.at.x - c.x, 0.06, cp.at.z - c.z}, {d, 0.08, d}, "Checkpoint");
  addChild(o, ring);
  json marker = part("Marker", "cone", {cp.at.x - c.x, 3.4, cp.at.z - c.z}, {1.3, 1.6, 1.3},
                     "CheckpointMarker", {180, 0, 0});
  addComponent(marker, animation("bob"));
  addChild(o, marker);
  return o;
}

// The dimmed look of a checkpoint after the current one: a pale ring and a small still marker,
// marked dimmer on the map too; no trigger.
json laterCheckpoint(const std::string& name, const Checkpoint& cp, double groundY) {
  double d = std::min({cp.trigger.width(), cp.trigger.depth(), 11.0});
  json o = object(name, {cp.at.x, groundY + 0.05, cp.at.z});
  o["active"] = false;
  addComponent(o, meshView("cylinder", {d, 0.06, d}, "CheckpointLater"));
  addComponent(o, {{"type", "MapMark"}, {"kind", 2}});
  addChild(o, part("Marker", "cone", {0, 3.0, 0}, {0.9, 1.1, 0.9}, "CheckpointLaterMarker", {180, 0, 0}));
  return o;
}

json beacon(const std::string& name, P2 at, double groundY) {
  json o = object(name, {at.x, groundY + 8, at.z});
  addComponent(o, meshView("cylinder", {1.6, 16, 1.6}, "Beacon"));
  addComponent(o, pointLight(colour(1, 0.9, 0.5), 3, 22));
  return o;
}

// The gift waiting on the doorstep of the child's house.
json giftObject(const std::string& name, const Route& r, double groundY) {
  json g = object(name, {r.kidAt.x + 1.2, groundY, r.kidAt.z});
  addChild(g, part("Box", "box", {0, 0.45, 0}, {0.9, 0.9, 0.9}, "GiftRed"));
  addChild(g, part("RibbonA", "box", {0, 0.46, 0}, {0.94, 0.92, 0.16}, "GiftGold"));
  addChild(g, part("RibbonB", "box", {0, 0.46, 0}, {0.16, 0.92, 0.94}, "GiftGold"));
  json bow = part("Bow", "sphere", {0, 1.0, 0}, {0.35, 0.25, 0.35}, "GiftGold");
  addComponent(bow, animation("bob"));
  addChild(g, bow);
  return g;
}

// A route with its checkpoints, delivery point, child and sign. The gift is the route's own, or the
// object at `giftPath` when the scene keeps its gifts elsewhere; a `hintPath` is shown with it (the
// first level's word on the rings).
json routeObject(const Route& r, const TownPlan& town, const std::vector<std::string>& carts,
                 const std::string& giftPath = "", const std::string& hintPath = "") {
  json root = object((r.delivery ? "DeliveryRoute" : "ParkingRoute") + std::to_string(r.level));
  root["active"] = false;
  json points = json::array(), ahead = json::array();
  for (size_t i = 0; i < r.checkpoints.size(); ++i) {
    const Checkpoint& cp = r.checkpoints[i];
    addChild(root, checkpointObject("CP" + std::to_string(i), cp, town.groundY, i == 0));
    points.push_back("./CP" + std::to_string(i));
    // The first is never ahead of another; the delivery point shows itself.
    if (i == 0 || cp.atDelivery) {
      ahead.push_back(nullptr);
      continue;
    }
    addChild(root, laterCheckpoint("Later" + std::to_string(i), cp, town.groundY));
    ahead.push_back("./Later" + std::to_string(i));
  }
  addComponent(root, {{"type", "PointCollection"}, {"Points", points}, {"Sign1", "RouteSign"}});
  addComponent(root, {{"type", "RouteAhead"}, {"Ahead", ahead}, {"Count", 2}});
  if (!hintPath.empty()) addComponent(root, {{"type", "RouteHint"}, {"Hint", hintPath}});

  json d = object("Delivery", {r.deliveryAt.x, town.groundY, r.deliveryAt.z});
  addComponent(d, triggerBox({0, 2, 0}, {r.deliveryTrigger.width(), 5, r.deliveryTrigger.depth()}));
  addComponent(d, {{"type", "TriggerPathComplete"}, {"Boy", "../Kid"}, {"Carts", carts}});
  addComponent(d, meshView("cylinder", {9, 0.1, 9}, "DeliveryZone"));
  addComponent(d, {{"type", "MapMark"}, {"kind", 1}});
  // The hand-over is seen: the camera turns to the cart, the child and the gift.
  addComponent(d, {{"type", "FrameOnEntry"},
                   {"tag", "Player"},
                   {"places", json::array({"../Kid", giftPath.empty() ? "../Gift" : giftPath})}});
  addChild(root, d);
  if (giftPath.empty()) addChild(root, giftObject("Gift", r, town.groundY));
  addChild(root, kidModel("Kid", r.kidAt, town.groundY, r.house->heading, r.level + (r.delivery ? 0 : 1)));
  // The scrolling sign over the child's door.
  const House& h = *r.house;
  P2 in = h.at - h.door;
  in = in * (1 / length(in));
  P2 s = h.door + in * (1.5 - 0.12);
  json sign = object("Sign", {s.x, town.groundY + 3.05, s.z}, {0, h.heading, 0});
  addComponent(sign,
               meshView("box", {-2.8, 0.7, 0.12}, "RouteSign"));  // mirrored, so that its text reads right
  addChild(root, sign);
  if (!r.delivery) addChild(root, beacon("Beacon", r.deliveryAt, town.groundY));
  return root;
}

// A level object with the call (its beacon at `beaconPath` shows while the phone rings) and the view
// that looks over the start toward the delivery house before the call.
json callLevelObject(const std::string& name, const Route& r, const TownPlan& town,
                     const std::string& beaconPath) {
  json lv = object(name);
  lv["active"] = false;
  addComponent(lv,
               {{"type", "LevelPlayScript"}, {"MapCamera", "./MapCamera"}, {"LevelComplete", beaconPath}});
  P2 dir = r.deliveryAt - r.start;
  dir = dir * (1 / length(dir));
  P2 cam = r.start - dir * 30;
  json mc = object("MapCamera", {cam.x, town.groundY + 42, cam.z}, {48, headingOf(dir), 0});
  addComponent(mc, {{"type", "ViewCamera"}, {"fieldOfView", 58}, {"priority", 5}, {"farPlane", 400}});
  addChild(lv, mc);
  return lv;
}

// A guidance arrow that turns toward the current checkpoint: a flat arrow with an upright one
// through it. It rides below both cameras and is tipped nose-up, so both views look onto its top
// face rather than along its edge. Each head is an open chevron, not a diamond, so no part of it
// reads as a second head pointing back at the camera.
json guideArrow(const std::string& name) {
  json a = object(name);
  a["active"] = false;
  addComponent(a, {{"type", "ArrowRotation"}});
  json body = object("Body");
  // The head's two bars meet at the tip, z = 0.95, each 1.0 long at 40 degrees to the shaft.
  const double bar = 1.0, half = bar / 2, sa = 0.6428, ca = 0.7660, tip = 0.95;
  addChild(body, part("Shaft", "box", {0, 0, -0.3}, {0.42, 0.16, 1.9}, "GuideArrow"));
  addChild(body, part("HeadL", "box", {-half * sa, 0, tip - half * ca}, {0.36, 0.16, bar}, "GuideArrow",
                      {0, 40, 0}));
  addChild(body, part("HeadR", "box", {half * sa, 0, tip - half * ca}, {0.36, 0.16, bar}, "GuideArrow",
                      {0, -40, 0}));
  addChild(body, part("Fin", "box", {0, 0, -0.3}, {0.16, 0.42, 1.9}, "GuideArrow"));
  addChild(body, part("FinUp", "box", {0, half * sa, tip - half * ca}, {0.16, 0.36, bar}, "GuideArrow",
                      {40, 0, 0}));
  addChild(body, part("FinDown", "box", {0, -half * sa, tip - half * ca}, {0.16, 0.36, bar}, "GuideArrow",
                      {-40, 0, 0}));
  addChild(a, body);
  return a;
}

}  // namespace

void buildLevelObjects(const LevelPlan& levels, const TownPlan& town, const std::vector<std::string>& carts,
                       std::vector<json>& objects) {
  json dl = object("DeliveryLevels"), pl = object("ParkingLevels"), quads = object("GroundArrows"),
       beacons = object("Beacons");
  json cartList = json::array();
  for (auto& c : carts) cartList.push_back(c);
  for (auto& r : levels.delivery) {
    std::string n = std::to_string(r.level);
    addChild(dl, callLevelObject("Level" + n, r, town, "/Beacons/Delivery" + n));
    json b = beacon("Delivery" + n, r.deliveryAt, town.groundY);
    b["active"] = false;
    addChild(beacons, b);
  }
  for (auto& r : levels.parking) {
    std::string n = std::to_string(r.level);
    json lv =
        object("Level" + n, {r.santaAt.x, town.groundY, r.santaAt.z}, {0, headingOf(r.start - r.santaAt), 0});
    lv["active"] = false;
    addComponent(lv, {{"type", "SantaMove"},
                      {"Santa", "./Santa"},
                      {"Deja", "./Santa"},
                      {"GamePlayPanel", "/Canvas/GamePlayPanel"},
                      {"EffectPanel", "./Santa/Sparkle"},
                      {"Carts", cartList}});
    // The boarding sparkle rides with Santa, so it flashes where he meets the cart, not where he set out.
    json santa = santaModel("Santa");
    json sparkle = part("Sparkle", "sphere", {0, 1.1, 0}, {1.1, 1.1, 1.1}, "Sparkle");
    sparkle["active"] = false;
    addComponent(sparkle, pointLight(colour(1, 0.9, 0.5), 1.2, 4));
    addComponent(sparkle, animation("pulse"));
    addChild(santa, sparkle);
    addChild(lv, santa);
    addChild(pl, lv);
  }
  for (auto* list : {&levels.delivery, &levels.parking})
    for (auto& r : *list) {
      P2 f = headingVector(r.heading);
      P2 p = r.start + f * 6.5;
      // The arrow picture points down its texture: turned about, it points along the start heading.
      json q = object((r.delivery ? "Delivery" : "Parking") + std::to_string(r.level),
                      {p.x, town.groundY + 0.06, p.z}, {0, r.heading + 180, 0});
      q["active"] = false;
      addComponent(q, meshView("plane", {2.6, 1, 3.6}, "GroundArrow"));
      addChild(quads, q);
    }
  objects.push_back(dl);
  objects.push_back(pl);
  for (auto* list : {&levels.delivery, &levels.parking})
    for (auto& r : *list)
      objects.push_back(routeObject(r, town, carts, "", r.level == 1 ? "/Canvas/RingHint" : ""));
  objects.push_back(quads);
  objects.push_back(beacons);

  // The guidance arrows ride above the cart, ahead of it, and turn toward the current checkpoint.
  json guide = object("GuideArrows");
  json arrows = json::array({nullptr});
  for (int k = 1; k <= 20; ++k) {
    addChild(guide, guideArrow("Arrow" + std::to_string(k)));
    arrows.push_back("./Arrow" + std::to_string(k));
  }
  addComponent(guide, {{"type", "ArrowDirection"}, {"Arrows", arrows}});
  objects.push_back(guide);
}

std::vector<const Route*> variantRoutes(const LevelPlan& levels) {
  // Level index i (1..19) starts where Delivery level i starts, and Delivery levels 11-20 start
  // where 1-10 do; index 0 stays where the scene puts the carts. So every route is used once:
  // index 0 takes Delivery 10 (the carts stand at its start), index 10 takes Delivery 20.
  std::vector<const Route*> out;
  for (int i = 0; i < 20; ++i) {
    int level = i == 0 ? 10 : i == 10 ? 20 : i;
    out.push_back(&levels.delivery.at(static_cast<size_t>(level - 1)));
  }
  return out;
}

void buildVariantLevelObjects(const LevelPlan& levels, const TownPlan& town,
                              const std::vector<std::string>& carts, std::vector<json>& objects) {
  const std::vector<const Route*> routes = variantRoutes(levels);
  json lvs = object("VariantLevels"), gifts = object("VariantGifts"), beacons = object("VariantBeacons");
  json guide = object("VariantArrows");
  guide["tag"] = "Arrows";
  for (size_t i = 0; i < routes.size(); ++i) {
    const Route& r = *routes[i];
    std::string n = std::to_string(i);
    addChild(lvs, callLevelObject("Level" + n, r, town, "/VariantBeacons/Beacon" + n));
    json b = beacon("Beacon" + n, r.deliveryAt, town.groundY);
    b["active"] = false;
    addChild(beacons, b);
    json g = giftObject("Gift" + n, r, town.groundY);
    g["active"] = false;
    addChild(gifts, g);
    addChild(guide, guideArrow("Arrow" + n));
  }
  objects.push_back(lvs);
  for (size_t i = 0; i < routes.size(); ++i) {
    json route = routeObject(*routes[i], town, carts, "/VariantGifts/Gift" + std::to_string(i),
                             i == 0 ? "/GameCanvas/RingHint" : "");
    route["name"] = "VariantRoute" + std::to_string(i);
    objects.push_back(route);
  }
  objects.push_back(gifts);
  objects.push_back(beacons);
  objects.push_back(guide);
}

json levelAssets() {
  json t = {{"arrowIcon", {{"generator", "arrow"}}}};
  json m = json::object();
  m["Checkpoint"] = {{"color", colour(1, 0.85, 0.15, 0.55)}, {"emissive", true}};
  m["CheckpointMarker"] = {{"color", colour(1, 0.8, 0.15)}, {"emissive", true}};
  m["CheckpointLater"] = {{"color", colour(1, 0.85, 0.15, 0.2)}, {"emissive", true}};
  m["CheckpointLaterMarker"] = {{"color", colour(1, 0.8, 0.15, 0.35)}, {"emissive", true}};
  m["DeliveryZone"] = {{"color", colour(0.25, 1, 0.4, 0.5)}, {"emissive", true}};
  m["RouteSign"] = {{"color", colour(1, 1, 1)}, {"texture", "sign"}, {"emissive", true}};
  m["GroundArrow"] = {{"color", colour(1, 0.9, 0.25)}, {"texture", "arrowIcon"}, {"emissive", true}};
  // Drawn over the world: no tree, wall or roof in front of the arrow hides it.
  m["GuideArrow"] = {{"color", colour(1, 0.55, 0.1)}, {"emissive", true}, {"overlay", true}};
  m["Beacon"] = {{"color", colour(1, 0.95, 0.6, 0.35)}, {"emissive", true}};
  m["Sparkle"] = {{"color", colour(1, 0.95, 0.55, 0.6)}, {"emissive", true}};
  return {{"textures", t}, {"materials", m}};
}

}  // namespace scenegen

// santa-scenegen: builds the scene files "Scene_1", "MainMenu" and "Variant"
// from the layout in scenes/layout/ (town.json, levels.json, carts.json and
// the scene templates *.base.json). The templates' "@" placeholders are
// listed in docs/SCENES.md.
//
//   santa-scenegen --layout scenes/layout --out build/release/scenes [--report FILE]
//   santa-scenegen --layout scenes/layout --houses
//   santa-scenegen --layout scenes/layout --out DIR --town-copies 3
//
// --houses lists the houses along every road (road, side, position along
// it, name): the places levels.json can send a delivery to.
//
// --town-copies N writes the scenes with the town N times side by side
// (TownCopies.hpp): a larger town for the benchmarks, never built into the
// game's scenes.
//
// Exit status 0 when every scene was written, 1 with a message naming the
// file and the place of the first fault otherwise.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "Assemble.hpp"
#include "Carts.hpp"
#include "Levels.hpp"
#include "MenuLevels.hpp"
#include "Props.hpp"
#include "Town.hpp"
#include "TownCopies.hpp"
#include "VariantMenu.hpp"

namespace fs = std::filesystem;
using namespace scenegen;

namespace {

// Objects are addressed by paths of names joined with "/", so a name that is empty, holds a slash
// or repeats among siblings would make a path ambiguous. The set is new for each list, so equal
// names under different parents are fine.
void checkNames(const json& list, const std::string& parent) {
  std::set<std::string> seen;
  for (auto& o : list) {
    std::string name = o.value("name", std::string());
    if (name.empty() || name.find('/') != std::string::npos)
      throw LayoutError(parent + ": an object has no usable name");
    if (!seen.insert(name).second) throw LayoutError(parent + ": two objects named '" + name + "'");
    if (o.contains("children")) checkNames(o["children"], parent + "/" + name);
  }
}

// Adds up countObjects() over the scene's top-level objects, for the report.
int countAll(const json& list) {
  int n = 0;
  for (auto& o : list) n += countObjects(o);
  return n;
}

// Writes to a ".tmp" file beside the target and renames it over the target. Being in the same
// directory, the rename stays on one file system.
void writeFile(const fs::path& path, const std::string& text) {
  fs::path tmp = path;
  tmp += ".tmp";
  {
    // The inner block closes the file, and so flushes it, before the rename below.
    std::ofstream out(tmp, std::ios::binary);
    // A file that could not be opened fails here as well, since writing to such a stream sets its
    // error state.
    if (!(out << text)) throw LayoutError(path.string() + ": cannot be written");
  }
  fs::rename(tmp, path);  // readers never see half a scene
}

// Paths for the numbers 1 to 20. The leading null makes the index equal the number: entry 3 of the
// list for "/DeliveryRoute" is "/DeliveryRoute3".
json pathList(const std::string& prefix, bool withZero) {
  json l = json::array();
  if (withZero) l.push_back(nullptr);
  for (int k = 1; k <= 20; ++k) l.push_back(prefix + std::to_string(k));
  return l;
}

// Needs only town.json: the houses are placed by planTown(), so no levels, carts or templates are
// read.
int listHouses(const fs::path& layout) {
  TownPlan town = planTown(readJsonFile((layout / "town.json").string()), "town.json");
  for (auto& h : town.houses) {
    const char* side =
        h.road->alongX ? (h.roadSide > 0 ? "north" : "south") : (h.roadSide > 0 ? "east" : "west");
    // The position is the door's, measured along the road and rounded to one decimal.
    std::printf("%s %s %.1f %s\n", h.road->name.c_str(), side, h.road->along(h.door), h.name.c_str());
  }
  return 0;
}

// The small map's roads: x0, z0, x1, z1 each.
json mapRoads(const TownPlan& town) {
  // One flat list without nesting: four numbers per road, so three roads give twelve.
  json rects = json::array();
  for (auto& r : town.roads.roads())
    for (double v : {r.rect().x0, r.rect().z0, r.rect().x1, r.rect().z1}) rects.push_back(v);
  return rects;
}

// The small map's town edge: the snowbank pieces' footprints, x0, z0, x1, z1 each.
json mapEdges(const TownPlan& town) {
  // The edges are recorded while the town is dressed; called before dressTown(), this would return
  // an empty list.
  json rects = json::array();
  for (const Rect& r : town.edges)
    for (double v : {r.x0, r.z0, r.x1, r.z1}) rects.push_back(tidy(v));
  return rects;
}

// The single-scene variant: its menu and gameplay canvases over the same town, carts and routes.
json buildVariant(const std::string& path, const LevelPlan& levels, const TownPlan& town,
                  const json& townRoot, const json& traffic, const json& trafficPaint,
                  const CartModels& carts) {
  const std::string name = "Variant.base.json";
  json scene = readJsonFile(path);
  std::vector<std::string> animals, driven;
  std::vector<std::string> cartPaths = fillCarts(scene, name, carts, animals);
  // A prefix test: rfind with position 0 matches only at the start. Animals elsewhere in the scene
  // are left out of the driven list.
  for (auto& a : animals)
    if (a.rfind("/PlayerCarts/", 0) == 0) driven.push_back(a);
  // The carts stand at the start of level index 0, which does not place them.
  const Route& first = *variantRoutes(levels).front();
  // The list may hold placeholders as well as objects, so the kind is tested first; value() throws
  // on anything that is not an object.
  for (auto& o : scene["objects"])
    if (o.is_object() && o.value("name", std::string()) == "PlayerCarts") {
      o["position"] = vec(first.start.x, town.groundY, first.start.z);
      o["rotation"] = vec(0, first.heading, 0);
    }
  Fills fills;
  fills.objects["@town"] = {townRoot};
  fills.objects["@traffic"] = {traffic};
  // The `@variantLevels` entry is created empty by the subscript and filled through the reference.
  buildVariantLevelObjects(levels, town, cartPaths, fills.objects["@variantLevels"]);
  fills.objects["@variantLevelButtons"] =
      variantLevelButtons(static_cast<int>(levels.delivery.size()), "/MenuCode");
  fills.objects["@variantCartDetails"] = variantCartDetails(carts);
  json cartsJson = json::array(), animalsJson = json::array();
  for (auto& p : cartPaths) cartsJson.push_back(p);
  for (auto& a : driven) animalsJson.push_back(a);
  // All per-level lists use this one count and start at 0, so the same index means the same level
  // in the list of levels, routes, gifts and arrows.
  const int n = static_cast<int>(levels.delivery.size());
  fills.values["@variantCarts"] = cartsJson;
  fills.values["@variantCartsAnimal"] = animalsJson;
  fills.values["@variantLevelList"] = childPaths("/VariantLevels", "Level", n);
  fills.values["@variantRoutes"] = childPaths("", "VariantRoute", n);
  fills.values["@variantGifts"] = childPaths("/VariantGifts", "Gift", n);
  fills.values["@variantArrows"] = childPaths("/VariantArrows", "Arrow", n);
  fills.values["@variantCartDetailsList"] =
      childPaths("/MenuCanvas/LevelPanel/CartList/Details", "Details", carts.count());
  fills.values["@countdown"] = levels.countdownSeconds;
  fills.values["@mapRoads"] = mapRoads(town);
  fills.values["@mapEdges"] = mapEdges(town);
  completeScene(scene, name, fills,
                {propAssets(), levelAssets(), carts.assets(), {{"materials", trafficPaint}}});
  checkNames(scene["objects"], "Variant");
  return scene;
}

// Each step needs the ones before it: levels are planned on the town, the town is dressed around
// the levels' reserved spots, and the map's edges exist only after that. All three scenes are
// finished and checked before the first is written, so a fault in any layout file leaves the
// earlier output as it was.
int run(const fs::path& layout, const fs::path& out, const std::string& reportPath, int townCopies) {
  auto file = [&](const char* name) { return (layout / name).string(); };
  json townDoc = readJsonFile(file("town.json"));
  // A single town uses the document exactly as read.
  if (townCopies != 1) townDoc = repeatTown(townDoc, townCopies, "town.json");
  TownPlan town = planTown(std::move(townDoc), "town.json");
  CartModels carts(readJsonFile(file("carts.json")), "carts.json");
  LevelPlan levels = planLevels(readJsonFile(file("levels.json")), "levels.json", town, carts.pace(0));
  TownCounts counts;
  // Built once and put into both the level scene and the variant, so the two show the same town.
  json townRoot = dressTown(town, reservedSpots(levels), counts);
  json trafficPaint = json::object();
  json traffic = buildTraffic(town, trafficPaint, counts);

  // The level scene.
  json level = readJsonFile(file("Scene_1.base.json"));
  std::vector<std::string> animals;
  std::vector<std::string> cartPaths = fillCarts(level, "Scene_1.base.json", carts, animals);
  Fills fills;
  fills.objects["@town"] = {townRoot};
  fills.objects["@traffic"] = {traffic};
  buildLevelObjects(levels, town, cartPaths, fills.objects["@levels"]);
  json cartsJson = json::array(), brakes = json::array();
  // Filled side by side, so entry i of the brake lights belongs to cart i.
  for (auto& p : cartPaths) cartsJson.push_back(p), brakes.push_back(p + "/BrakeLight");
  json animalsJson = json::array();
  for (auto& a : animals) animalsJson.push_back(a);
  fills.values["@carts"] = cartsJson;
  fills.values["@brakeLights"] = brakes;
  fills.values["@cartAnimals"] = animalsJson;
  fills.values["@deliveryLevels"] = pathList("/DeliveryLevels/Level", true);
  fills.values["@parkingLevels"] = pathList("/ParkingLevels/Level", true);
  fills.values["@deliveryRoutes"] = pathList("/DeliveryRoute", true);
  fills.values["@parkingRoutes"] = pathList("/ParkingRoute", true);
  fills.values["@deliveryArrows"] = pathList("/GroundArrows/Delivery", true);
  fills.values["@parkingArrows"] = pathList("/GroundArrows/Parking", true);
  fills.values["@countdown"] = levels.countdownSeconds;
  fills.values["@mapRoads"] = mapRoads(town);
  fills.values["@mapEdges"] = mapEdges(town);
  completeScene(level, "Scene_1.base.json", fills,
                {propAssets(), levelAssets(), carts.assets(), {{"materials", trafficPaint}}});
  // Runs after completeScene(), so it sees the scene as it will be written.
  checkNames(level["objects"], "Scene_1");

  // The menu: the same carts in the showroom, one level button per route.
  json menu = readJsonFile(file("MainMenu.base.json"));
  std::vector<std::string> menuAnimals;
  fillCarts(menu, "MainMenu.base.json", carts, menuAnimals);
  Fills menuFills;
  fillMenuLevels(menuFills, levels);
  completeScene(menu, "MainMenu.base.json", menuFills, {carts.assets()});
  checkNames(menu["objects"], "MainMenu");

  json variant =
      buildVariant(file("Variant.base.json"), levels, town, townRoot, traffic, trafficPaint, carts);

  // Makes missing parent directories too, and is content if the directory is there already.
  fs::create_directories(out);
  writeFile(out / "Scene_1.json", prettyJson(level));
  writeFile(out / "MainMenu.json", prettyJson(menu));
  writeFile(out / "Variant.json", prettyJson(variant));

  std::string report = levelReport(levels);
  report += "Scene_1: " + std::to_string(countAll(level["objects"])) + " objects, of them " +
            std::to_string(counts.objects) + " in the town:";
  for (auto& [what, n] : counts.things) report += " " + std::to_string(n) + " " + what + ";";
  report += "\nMainMenu: " + std::to_string(countAll(menu["objects"])) + " objects\n";
  report += "Variant: " + std::to_string(countAll(variant["objects"])) + " objects\n";
  for (int i = 0; i < carts.count(); ++i) report += "cart " + std::to_string(i) + ": " + carts.name(i) + "\n";
  // The path is used as given, not taken relative to `out`, and its directory must already exist.
  if (!reportPath.empty()) writeFile(reportPath, report);
  std::printf(
      "santa-scenegen: wrote Scene_1.json (%d objects), MainMenu.json and Variant.json (%d objects) into "
      "%s\n",
      countAll(level["objects"]), countAll(variant["objects"]), out.string().c_str());
  return 0;
}

}  // namespace

// Returns 2 for a faulty command line, before any file is read, and 1 when reading, planning or
// writing fails.
int main(int argc, char** argv) {
  fs::path layout, out;
  std::string report, copies = "1";
  bool houses = false;
  const char* usage =
      "usage: santa-scenegen --layout DIR (--out DIR [--report FILE] [--town-copies N] | --houses)\n";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--houses") {
      houses = true;
    } else if ((a == "--layout" || a == "--out" || a == "--report" || a == "--town-copies") && i + 1 < argc) {
      // Takes the next word whatever it looks like. An option that is the last word has no value
      // and ends in the usage message instead; a repeated option keeps its last value.
      std::string v = argv[++i];
      if (a == "--layout")
        layout = v;
      else if (a == "--out")
        out = v;
      else if (a == "--report")
        report = v;
      else
        copies = v;
    } else {
      std::fputs(usage, stderr);
      return 2;
    }
  }
  // --houses needs no output directory, as it only prints.
  if (layout.empty() || (out.empty() && !houses)) {
    std::fputs(usage, stderr);
    return 2;
  }
  // Allows exactly one digit from 1 to 9, so "0", "10", "03" and "-1" are all refused and the
  // conversion below cannot fail. The check applies with --houses too.
  if (copies.empty() || copies.find_first_not_of("0123456789") != std::string::npos || copies.size() > 1 ||
      copies == "0") {
    std::fprintf(stderr, "santa-scenegen: --town-copies must be a whole number from 1 to 9, not '%s'\n",
                 copies.c_str());
    return 2;
  }
  try {
    // --houses wins when --out is given as well: nothing is written, and the town is listed once
    // whatever the number of copies.
    return houses ? listHouses(layout) : run(layout, out, report, std::stoi(copies));
  } catch (const LayoutError& e) {
    std::fprintf(stderr, "santa-scenegen: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "santa-scenegen: %s\n", e.what());
  }
  // Reached only after one of the handlers above has printed its message.
  return 1;
}

#include "Carts.hpp"

#include <algorithm>
#include <cmath>

namespace scenegen {

namespace {

// Where the physics world puts a cart's wheels for a box of size w x h x l standing on y = 0.
struct WheelPlace {
  // The radius is 22% of the height, held between 0.22 and 0.45: a box 1.5 high gives 0.33, one 3
  // high gives 0.45.
  double x, z, radius;
};
WheelPlace wheelPlace(double w, double h, double l) {
  return {w * 0.5 * 0.8, l * 0.5 * 0.7, std::clamp(0.22 * h, 0.22, 0.45)};
}

// The fields of a cart's "driving", each copied into the Vehicle field of the same name.
struct DrivingField {
  const char* name;
  bool whole;  // a whole number of 1 or more; otherwise a number above 0
};
constexpr DrivingField kDrivingFields[] = {{"topSpeed", false},
                                           {"acceleration", false},
                                           {"handling", false},
                                           {"steerAngle", false},
                                           {"gears", true}};

// Cart `c`'s "driving", its place naming the cart: "carts.json.carts[3] (TESLA HIGH SPEED).driving".
Node drivingOf(const Node& c) {
  Node d = c.at("driving");
  return Node(d.value(), c.where() + " (" + c.text("name") + ").driving");
}

void checkDriving(const Node& c) {
  Node d = drivingOf(c);
  if (!d.value().is_object()) d.fail("expected an object");
  for (const DrivingField& f : kDrivingFields) {
    if (!f.whole) {
      d.positive(f.name);
    } else if (d.integer(f.name) < 1) {
      d.at(f.name).fail("must be 1 or more");
    }
  }
  for (auto& item : d.value().items()) {
    const std::string& key = item.key();  // a plain name: lambdas may not capture a structured binding
    bool known = std::any_of(std::begin(kDrivingFields), std::end(kDrivingFields),
                             [&](const DrivingField& f) { return key == f.name; });
    if (!known) d.at(key.c_str()).fail("unknown field");
  }
}

}  // namespace

CartModels::CartModels(json doc, std::string file) : doc_(std::move(doc)), file_(std::move(file)) {
  Node top(doc_, file_);
  carts_ = top.at("carts").list();
  if (carts_.size() != 7) top.at("carts").fail("expected the 7 carts of the garage");
  for (size_t i = 0; i < carts_.size(); ++i) {
    Node box = carts_[i].at("box");
    V3 b = box.vec3();
    if (!(b.x > 0 && b.y > 0 && b.z > 0)) box.fail("every size must be above 0");
    checkDriving(carts_[i]);
    if (carts_[i].has("team")) {
      std::string animal = carts_[i].at("team").text("animal");
      if (!top.at("animals").has(animal.c_str()))
        carts_[i].at("team").at("animal").fail("no animal named '" + animal + "'");
    }
  }
}

// A negative number becomes a huge index in the cast, so it throws std::out_of_range just like one
// past the end.
std::string CartModels::name(int cart) const { return carts_.at(static_cast<size_t>(cart)).text("name"); }

CartPace CartModels::pace(int cart) const {
  Node d = drivingOf(carts_.at(static_cast<size_t>(cart)));
  return {d.number("topSpeed"), d.number("acceleration")};
}

json CartModels::part(const Node& p, const std::string& fallbackName) const {
  std::string shape = p.choice("shape", {"box", "plane", "cylinder", "cone", "sphere"});
  std::string name = p.textOr("name", fallbackName);
  json o = object(name, p.vec3Or("at", {}), p.vec3Or("rot", {}));
  addComponent(o, meshView(shape, p.vec3("size"), p.text("mat")));
  int i = 0;
  // Unnamed children take the parent's name and their index, counted over all siblings: the third
  // child of "Part0" becomes "Part0_2".
  for (auto& c : p.listOr("parts")) addChild(o, part(c, name + "_" + std::to_string(i++)));
  return o;
}

void CartModels::fill(json& o, int cart, bool drivable, const std::string& path,
                      std::vector<std::string>& animals) const {
  Node top(doc_, file_);
  const Node& c = carts_.at(static_cast<size_t>(cart));
  V3 box = c.vec3("box");
  if (drivable) {
    // One box around the cart (its team stays outside): the wheels sit at its bottom corners.
    addComponent(o, collider({0, box.y / 2, 0}, box));
    addComponent(o, {{"type", "Body"}, {"mass", c.positive("mass")}});
    json vehicle = {{"type", "Vehicle"}, {"cartIndex", cart}};
    Node d = drivingOf(c);
    for (const DrivingField& f : kDrivingFields) vehicle[f.name] = d.at(f.name).value();
    addComponent(o, vehicle);
  }
  int i = 0;
  for (auto& p : c.listOr("parts")) addChild(o, part(p, "Part" + std::to_string(i++)));
  if (c.has("wheels")) {
    Node w = c.at("wheels");
    WheelPlace wp = wheelPlace(box.x, box.y, box.z);
    int k = 0;
    for (double z : {wp.z, -wp.z})
      for (double x : {-wp.x, wp.x}) {
        json wheel = object("Wheel" + std::to_string(k++), {x, wp.radius, z}, {0, 0, 90});
        addComponent(
            wheel, meshView("cylinder", {2 * wp.radius, w.positive("width"), 2 * wp.radius}, w.text("mat")));
        if (w.has("hub")) {
          // The hub cap on the outer face (the wheel's y axis points to the cart's -x after the roll).
          json hub = object("Hub", {0, (x < 0 ? 1 : -1) * (w.number("width") / 2 + 0.01), 0});
          addComponent(hub, meshView("cylinder", {wp.radius, 0.04, wp.radius}, w.text("hub")));
          addChild(wheel, hub);
        }
        addChild(o, wheel);
      }
  }
  if (drivable) {
    // A soft light behind and above the cart, so the night does not swallow it from the chase view.
    json fill = object("FillLight", {0, box.y + 1.8, -box.z / 2 - 2.5});
    addComponent(fill, pointLight(colour(0.95, 0.9, 1.0), 0.9, 9));
    addChild(o, fill);
  }
  json brake = object("BrakeLight", c.vec3("brakeLight"));
  addComponent(brake, {{"type", "LightSource"},
                       {"enabled", false},
                       {"kind", "point"},
                       {"color", colour(1, 0.1, 0.1)},
                       {"intensity", 2},
                       {"range", 6}});
  addComponent(brake, meshView("box", c.vec3Or("brakeLightSize", {1.2, 0.16, 0.08}), "BrakeLamp"));
  addChild(o, brake);
  if (c.has("driver")) {
    json santa = object("Driver", c.vec3("driver"));
    int k = 0;
    for (auto& p : top.at("driver").at("parts").list())
      addChild(santa, part(p, "Part" + std::to_string(k++)));
    addChild(o, santa);
  }
  if (c.has("team")) {
    Node t = c.at("team");
    Node kind = top.at("animals").at(t.text("animal").c_str());
    int rows = t.integer("rows"), perRow = t.integer("perRow");
    if (rows < 1 || perRow < 1 || perRow > 2) t.fail("a team has 1 or more rows of 1 or 2 animals");
    int n = 0;
    for (int r = 0; r < rows; ++r)
      for (int s = 0; s < perRow; ++s) {
        double x = perRow == 1 ? 0 : (s ? 1 : -1) * t.number("spread");
        json a = object("Animal" + std::to_string(n), {x, 0, t.number("first") + r * t.number("gap")});
        addComponent(a, {{"type", "AnimationController"}, {"style", "deer"}});
        if (drivable) addComponent(a, {{"type", "DeerAnimONOFF"}, {"Dust", "./Dust"}});
        int k = 0;
        for (auto& p : kind.at("parts").list()) addChild(a, part(p, "Part" + std::to_string(k++)));
        json dust = object("Dust", kind.vec3("dust"));
        addComponent(dust, meshView("sphere", {1.1, 0.28, 1.1}, "Dust"));
        if (!drivable) dust["active"] = false;
        addChild(a, dust);
        addChild(o, a);
        animals.push_back(path + "/Animal" + std::to_string(n));
        ++n;
      }
    if (drivable) {
      // The team ahead of the cart's box is covered by a bumper, so the animals stop at walls too.
      double front = box.z / 2, nose = t.number("first") + (rows - 1) * t.number("gap") + 1.2;
      json bumper = collider({0, 1.15, (front + nose) / 2}, {box.x, 1.3, nose - front});
      bumper["bumper"] = true;
      addComponent(o, bumper);
    }
  }
}

json CartModels::assets() const {
  Node top(doc_, file_);
  // Textures are optional and become an empty object; missing materials are an error.
  return {{"textures", top.has("textures") ? top.at("textures").value() : json::object()},
          {"materials", top.at("materials").value()}};
}

}  // namespace scenegen

#pragma once
// The seven carts from scenes/layout/carts.json, shared by the level scene
// (drivable: box collider, body, vehicle controller with the cart's driving
// figures, animals that run) and the menu's showroom (the same models
// without physics).

#include <string>
#include <vector>

#include "Layout.hpp"
#include "SceneJson.hpp"

namespace scenegen {

/// How fast a cart goes: top speed (units per second) and acceleration (units per second squared).
struct CartPace {
  double topSpeed = 0, acceleration = 0;
};

class CartModels {
 public:
  /// Reads `doc`, the contents of `file`; needs the seven carts in garage order.
  CartModels(json doc, std::string file);

  int count() const { return static_cast<int>(carts_.size()); }
  std::string name(int cart) const;
  /// Cart `cart`'s top speed and acceleration, from its "driving".
  CartPace pace(int cart) const;
  /// Fills `o` (an object of a scene template) with cart `cart`'s model; with `drivable`
  /// it gets the collider, body and vehicle, and its animals their running switch.
  /// Paths of the animals' objects are appended to `animals` (`path` is the object's own path).
  void fill(json& o, int cart, bool drivable, const std::string& path,
            std::vector<std::string>& animals) const;
  /// The materials and textures of the models.
  json assets() const;

 private:
  json part(const Node& p, const std::string& fallbackName) const;

  json doc_;
  std::string file_;
  std::vector<Node> carts_;
};

}  // namespace scenegen

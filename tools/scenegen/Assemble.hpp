#pragma once
// Completing a hand-written scene template (scenes/layout/*.base.json):
//   - a string "@name" in the "objects" list is replaced by the generated
//     objects of that name ("@town", "@traffic", "@levels");
//   - a field value "@name" inside a component is replaced by generated
//     data ("@cartAnimals", "@deliveryLevels", "@countdown", ...);
//   - an object with "cartModel": N is filled with cart N's model, and
//     with "drivable": true it becomes a drivable cart;
//   - generated materials and textures are added unless the template
//     defines one of the same name (the template's wins).
// Any marker left unknown is an error naming its place.

#include <map>
#include <string>
#include <vector>

#include "Carts.hpp"
#include "Layout.hpp"

namespace scenegen {

struct Fills {
  std::map<std::string, std::vector<json>> objects;  // "@town" -> objects
  std::map<std::string, json> values;                // "@countdown" -> 150
};

/// Fills the cart placeholders of `scene` (the template from `file`); returns the carts' paths
/// by cart number and appends the animals' paths to `animals`.
std::vector<std::string> fillCarts(json& scene, const std::string& file, const CartModels& carts,
                                   std::vector<std::string>& animals);
/// Replaces the markers of `scene` with `fills` and merges `assets` ({"textures", "materials"}).
void completeScene(json& scene, const std::string& file, const Fills& fills, const std::vector<json>& assets);

}  // namespace scenegen

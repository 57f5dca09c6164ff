#pragma once
// Building scene objects in the engine's scene-file format (docs/SCENES.md):
// objects with positions, rotations and children, and the components the
// town is made of.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Geometry.hpp"

namespace scenegen {

using json = nlohmann::ordered_json;

/// Rounds to millimetres, so files stay short and stable.
double tidy(double v);
json vec(V3 v);
json vec(double x, double y, double z);
json colour(double r, double g, double b, double a = 1);

/// An object; position and rotation (Euler degrees) are left out when zero.
json object(const std::string& name, V3 pos = {}, V3 rot = {});
/// Appends `child` to `parent`'s children and returns it in place.
json& addChild(json& parent, json child);
json& addComponent(json& o, json component);

json meshView(const std::string& shape, V3 size, const std::string& material);
json collider(V3 centre, V3 size);
json triggerBox(V3 centre, V3 size);
json pointLight(const json& colour, double intensity, double range, bool enabled = true);
json animation(const std::string& style, bool enabled = true);

/// A child that is only a shape: name, local position, size and material, optionally turned.
json part(const std::string& name, const std::string& shape, V3 at, V3 size, const std::string& material,
          V3 rot = {});

/// Writes `v` as indented JSON whose short lists and objects stay on one line.
std::string prettyJson(const json& v, size_t width = 118);

}  // namespace scenegen

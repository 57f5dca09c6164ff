/*
 * Assembles scene objects as ordered JSON, whose keys keep the order they were added in, and turns
 * the result into text. part() shows the usual path: object() makes the node, meshView() a
 * component, and addComponent() hangs one on the other. Numbers from the vector, colour and light
 * helpers pass through tidy(), and fields at their default are mostly left out.
 */
#include "SceneJson.hpp"

#include <cmath>

namespace scenegen {

double tidy(double v) {
  // 1.23456 becomes 1.235; -0.0004 rounds to -0, which the next line turns into 0.
  double r = std::round(v * 1000) / 1000;
  return r == 0 ? 0 : r;  // no "-0"
}

json vec(V3 v) { return json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }
json vec(double x, double y, double z) { return vec(V3{x, y, z}); }
json colour(double r, double g, double b, double a) {
  json c = json::array({tidy(r), tidy(g), tidy(b)});
  if (a != 1) c.push_back(tidy(a));
  return c;
}

json object(const std::string& name, V3 pos, V3 rot) {
  json o = {{"name", name}};
  if (pos.x != 0 || pos.y != 0 || pos.z != 0) o["position"] = vec(pos);
  if (rot.x != 0 || rot.y != 0 || rot.z != 0) o["rotation"] = vec(rot);
  return o;
}

// The returned reference points into the parent's child array, so adding another child to the same
// parent may invalidate it.
json& addChild(json& parent, json child) {
  json& list = parent["children"];
  if (list.is_null()) list = json::array();
  list.push_back(std::move(child));
  return list.back();
}

json& addComponent(json& o, json component) {
  json& list = o["components"];
  if (list.is_null()) list = json::array();
  list.push_back(std::move(component));
  return list.back();
}

json meshView(const std::string& shape, V3 size, const std::string& material) {
  return {{"type", "MeshView"}, {"shape", shape}, {"size", vec(size)}, {"material", material}};
}

json collider(V3 centre, V3 size) {
  json c = {{"type", "BoxVolume"}, {"size", vec(size)}};
  if (centre.x != 0 || centre.y != 0 || centre.z != 0) c["center"] = vec(centre);
  return c;
}

json triggerBox(V3 centre, V3 size) {
  json c = collider(centre, size);
  c["trigger"] = true;
  return c;
}

json pointLight(const json& col, double intensity, double range, bool enabled) {
  json l = {{"type", "LightSource"},
            {"kind", "point"},
            {"color", col},
            {"intensity", tidy(intensity)},
            {"range", tidy(range)}};
  if (!enabled) l["enabled"] = false;
  return l;
}

json animation(const std::string& style, bool enabled) {
  json a = {{"type", "AnimationController"}, {"style", style}};
  if (!enabled) a["enabled"] = false;
  return a;
}

json part(const std::string& name, const std::string& shape, V3 at, V3 size, const std::string& material,
          V3 rot) {
  json o = object(name, at, rot);
  addComponent(o, meshView(shape, size, material));
  return o;
}

namespace {

void write(const json& v, size_t indent, size_t width, std::string& out) {
  std::string flat = v.dump();
  // Scalars and empty containers stay on one line whatever their length. Others do when text plus
  // indent fits: at indent 2 and width 118, up to 116 characters. The key before the value and the
  // comma after it are not counted.
  if ((!v.is_array() && !v.is_object()) || v.empty() || flat.size() + indent <= width) {
    out += flat;
    return;
  }
  std::string pad(indent + 1, ' ');
  bool isArray = v.is_array();
  out += isArray ? "[\n" : "{\n";
  size_t i = 0;
  for (auto it = v.begin(); it != v.end(); ++it, ++i) {
    out += pad;
    // Going through json quotes the key and escapes its special characters. Array iterators have
    // no key(), hence the test.
    if (!isArray) out += json(it.key()).dump() + ": ";
    write(*it, indent + 1, width, out);
    out += i + 1 < v.size() ? ",\n" : "\n";
  }
  out += std::string(indent, ' ') + (isArray ? "]" : "}");
}

}  // namespace

std::string prettyJson(const json& v, size_t width) {
  std::string out;
  write(v, 0, width, out);
  out += "\n";
  return out;
}

}  // namespace scenegen

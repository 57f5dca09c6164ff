/*
 * Turns a scene template into a finished scene in two passes. fillCarts fills the cart
 * placeholders with models and returns where each cart stands; it steps over marker strings, so it
 * can run while they are still unexpanded. completeScene then puts generated objects in place of
 * markers, at the top level first and then in nested children, fills the marked values inside
 * components and adds the assets. The walks carry the current place along as text, so an error can
 * name the spot.
 */
#include "Assemble.hpp"

#include "KeyTags.hpp"

namespace scenegen {

namespace {

// Builds two strings on the way down: the scene path, such as "/Garage/Sled", and the place in the
// layout for errors, such as "objects[2].children[0]".
void findCarts(json& list, const std::string& parentPath, const std::string& where, const CartModels& carts,
               std::vector<std::string>& paths, std::vector<std::string>& animals) {
  for (size_t i = 0; i < list.size(); ++i) {
    json& o = list[i];
    if (!o.is_object()) continue;
    std::string here = where + "[" + std::to_string(i) + "]";
    std::string path = parentPath + "/" + o.value("name", std::string("?"));
    if (o.contains("cartModel")) {
      Node n(o, here);
      int cart = n.integer("cartModel");
      if (cart < 0 || cart >= carts.count()) n.at("cartModel").fail("no cart " + std::to_string(cart));
      bool drivable = n.flagOr("drivable", false);
      o.erase("cartModel");
      o.erase("drivable");
      // Runs for each copy of a cart, so `animals` also gathers those of show copies, while
      // `paths` keeps the first copy.
      carts.fill(o, cart, drivable, path, animals);
      // Carts may come in any order: meeting cart 3 first makes four entries, with 0 to 2 empty
      // until their carts are met.
      if (paths.size() <= static_cast<size_t>(cart)) paths.resize(static_cast<size_t>(cart) + 1);
      if (paths[static_cast<size_t>(cart)].empty())
        paths[static_cast<size_t>(cart)] = path;  // a second copy is for show
    }
    if (o.contains("children")) findCarts(o["children"], path, here + ".children", carts, paths, animals);
  }
}

void replaceValues(json& v, const std::string& where, const Fills& fills) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() > 1 && s[0] == '@') {
      auto it = fills.values.find(s);
      if (it == fills.values.end()) throw LayoutError(where + ": unknown marker '" + s + "'");
      // This overwrites the string `s` refers to, so `s` must not be used afterwards. The new
      // value is not searched for further markers.
      v = it->second;
    }
  } else if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i) replaceValues(v[i], where + "[" + std::to_string(i) + "]", fills);
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) replaceValues(it.value(), where + "." + it.key(), fills);
  }
}

// A marker string in a list of children stands for generated objects, as in the top-level list.
void expandChildren(json& objects, const std::string& where, const Fills& fills) {
  for (size_t i = 0; i < objects.size(); ++i) {
    json& o = objects[i];
    if (!o.is_object() || !o.contains("children")) continue;
    std::string here = where + "[" + std::to_string(i) + "].children";
    // Rebuilt rather than edited in place, since one marker may become no objects, one or many.
    json list = json::array();
    for (size_t k = 0; k < o["children"].size(); ++k) {
      const json& c = o["children"][k];
      if (!c.is_string()) {
        list.push_back(c);
        continue;
      }
      auto it = fills.objects.find(c.get<std::string>());
      if (it == fills.objects.end())
        throw LayoutError(here + "[" + std::to_string(k) + "]: unknown marker '" + c.get<std::string>() +
                          "'");
      for (auto& g : it->second) list.push_back(g);
    }
    o["children"] = std::move(list);
    // Walks the new list, so markers among the children of generated objects are expanded too.
    expandChildren(o["children"], here, fills);
  }
}

// Only "components" are searched for value markers; an "@" text in another field, such as a name,
// stays as it is.
void fieldsOf(json& objects, const std::string& where, const Fills& fills) {
  for (size_t i = 0; i < objects.size(); ++i) {
    json& o = objects[i];
    std::string here = where + "[" + std::to_string(i) + "]";
    if (o.contains("components")) replaceValues(o["components"], here + ".components", fills);
    if (o.contains("children")) fieldsOf(o["children"], here + ".children", fills);
  }
}

}  // namespace

std::vector<std::string> fillCarts(json& scene, const std::string& file, const CartModels& carts,
                                   std::vector<std::string>& animals) {
  std::vector<std::string> paths;
  if (!scene.contains("objects") || !scene["objects"].is_array())
    throw LayoutError(file + ": a list of objects is required");
  findCarts(scene["objects"], "", file + ": objects", carts, paths, animals);
  // A gap shows as an empty path: carts 0 and 2 alone leave entry 1 empty.
  for (size_t i = 0; i < paths.size(); ++i)
    if (paths[i].empty())
      throw LayoutError(file + ": cart " + std::to_string(i) +
                        " has no place (\"cartModel\": " + std::to_string(i) + ")");
  return paths;
}

void completeScene(json& scene, const std::string& file, const Fills& fills,
                   const std::vector<json>& assets) {
  json list = json::array();
  const json& objects = scene["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].is_string()) {
      auto it = fills.objects.find(objects[i].get<std::string>());
      if (it == fills.objects.end())
        throw LayoutError(file + ": objects[" + std::to_string(i) + "]: unknown marker '" +
                          objects[i].get<std::string>() + "'");
      for (auto& o : it->second) list.push_back(o);
    } else {
      list.push_back(objects[i]);
    }
  }
  expandChildren(list, file + ": objects", fills);
  // Must follow expandChildren, or the components of generated children would keep their markers.
  fieldsOf(list, file + ": objects", fills);
  tagKeyButtons(list, file);
  scene["objects"] = std::move(list);
  json& a = scene["assets"];
  if (a.is_null()) a = json::object();
  for (auto& extra : assets)
    for (const char* kind : {"textures", "materials", "sounds"}) {
      if (!extra.contains(kind)) continue;
      json& mine = a[kind];
      if (mine.is_null()) mine = json::object();
      // Names already present are kept, so an earlier entry of `assets` also wins over a later
      // one.
      for (auto it = extra[kind].begin(); it != extra[kind].end(); ++it)
        if (!mine.contains(it.key())) mine[it.key()] = it.value();
    }
}

}  // namespace scenegen

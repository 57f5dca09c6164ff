/*
 * Turns a scene's JSON text into a Scene of assets, objects and components. loadFile reads the
 * text from disk and loadText is handed it; both parse it with parseScene and pass the tree to
 * buildScene, which runs one Builder over it. The Builder creates the assets first, then per
 * object expands its prefabs and builds it with its components and children, queueing references
 * to other things. The queue is resolved last, when any object in the text can be found. A fault
 * in the text is thrown as a SceneError naming the file and place, and the half-built scene is
 * dropped.
 */
#include "engine/scene/SceneFileLoader.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonLimits.hpp"
#include "engine/scene/ScenePaths.hpp"
#include "engine/scene/SceneValues.hpp"

namespace sc {

using nlohmann::json;

namespace {

// Deepest chain of prefabs within prefabs (uses and bases together).
constexpr size_t kMaxPrefabChain = 32;

// One deferred reference: resolved after every object exists.
struct PendingRef {
  // The object this component sits on is the starting point for resolving the path in `value`.
  Component* owner;
  // A raw address inside the owner or one of its arrays. It has to stay valid until resolve writes
  // through it, so no array may be resized after its elements have been queued.
  void* slot;
  const TypeDesc* type;
  // A copy, not a reference: build expands each object in a local JSON value that is gone before
  // the queue is resolved.
  json value;
  std::string where;
};

// Builds one scene from one document. The prefab chain and the queue of references are state
// shared between the methods, so build is meant to run once per Builder; after a throw the scene
// is left partly filled and buildScene discards it.
class Builder {
 public:
  Builder(std::string file, Scene& scene) : file_(std::move(file)), scene_(scene) {}

  // Never returns, so callers use the value they just tested without an else branch. An empty
  // `where` drops the place: fail("", "x") gives "file: x", while fail("objects[2]", "x") gives
  // "file: objects[2]: x".
  [[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw SceneError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  // The tree stays whole until the scene is built: freeing each object's JSON as it went saved
  // 5 MiB of peak memory but scattered the scene's objects among the freed pieces, and every
  // frame's walks over them ran a tenth slower.
  void build(json& doc) {
    if (!doc.is_object()) fail("", "the scene must be a JSON object");
    // A misspelt section is refused here rather than silently ignored. "scene" and "comment" are
    // accepted but not read by the Builder.
    for (auto& [key, v] : doc.items())
      if (key != "objects" && key != "assets" && key != "prefabs" && key != "scene" && key != "comment")
        fail(key, "unknown top-level key (expected objects, assets, prefabs)");
    if (doc.contains("prefabs")) {
      if (!doc["prefabs"].is_object()) fail("prefabs", "must be an object of named objects");
      // Moved out rather than copied, which is why `doc` is taken by non-const reference. Without
      // this section prefabs_ stays an empty object and each prefab use fails as unknown.
      prefabs_ = std::move(doc["prefabs"]);
    }
    if (doc.contains("assets")) buildAssets(doc["assets"]);
    if (!doc.contains("objects") || !doc["objects"].is_array())
      fail("objects", "a list of objects is required");
    const json& objs = doc["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
      std::string where = "objects[" + std::to_string(i) + "]";
      // Expansion rewrites the object in place, so it works on a copy and the document's own list
      // stays as parsed.
      json o = objs[i];
      expand(o, where, 1);
      buildObject(o, nullptr, where);
    }
    // Runs after the last object exists, so a field may name an object that stands later in the
    // list than its owner.
    for (auto& p : pending_) resolve(p);
  }

 private:
  void buildAssets(const json& a) {
    if (!a.is_object()) fail("assets", "must be an object");
    // All kinds are checked before any asset is made. The loops below can then take it that each
    // section is an object of named entries.
    for (auto& [kind, v] : a.items()) {
      if (kind != "textures" && kind != "materials" && kind != "sounds")
        fail("assets." + kind, "unknown asset kind (expected textures, materials, sounds)");
      if (!v.is_object()) fail("assets." + kind, "must map asset names to their settings");
    }
    // Textures come before materials because a material looks its textures up at once instead of
    // queueing them.
    if (a.contains("textures")) {
      for (auto& [name, t] : a["textures"].items()) {
        std::string where = "assets.textures." + name;
        if (!t.is_object()) fail(where, "must be an object");
        auto* tex = scene_.addAsset<Texture>(name);
        // The asset's own name is the default generator: a texture "brick" with no "generator" key
        // uses "brick". Sounds treat "synth" the same way.
        tex->generator = textOr(t, "generator", name, where);
        if (t.contains("tint")) setColor(tex->tint, t["tint"], where + ".tint");
        if (t.contains("repeat")) tex->repeat = number(t["repeat"], where + ".repeat");
      }
    }
    if (a.contains("sounds")) {
      for (auto& [name, s] : a["sounds"].items()) {
        std::string where = "assets.sounds." + name;
        if (!s.is_object()) fail(where, "must be an object");
        auto* snd = scene_.addAsset<Sound>(name);
        snd->synth = textOr(s, "synth", name, where);
        if (s.contains("seconds")) snd->seconds = number(s["seconds"], where + ".seconds");
      }
    }
    if (a.contains("materials")) {
      for (auto& [name, m] : a["materials"].items()) {
        std::string where = "assets.materials." + name;
        if (!m.is_object()) fail(where, "must be an object");
        auto* mat = scene_.addAsset<Material>(name);
        for (auto& [key, v] : m.items()) {
          if (key == "color")
            setColor(mat->color, v, where + ".color");
          else if (key == "emissive")
            mat->emissive = v.is_boolean() && v.get<bool>();
          else if (key == "overlay")
            mat->overlay = v.is_boolean() && v.get<bool>();
          else if (key == "texture")
            mat->setTexture(Material::kMainTex, texture(v, where + ".texture"));
          else if (key == "textures") {
            if (!v.is_object()) fail(where + ".textures", "must map property names to texture names");
            // The JSON object hands out its keys in sorted order, so "texture" has been applied
            // before "textures". An entry here for the main texture's property therefore replaces
            // the one set by "texture".
            for (auto& [prop, tv] : v.items())
              mat->setTexture(prop, texture(tv, where + ".textures." + prop));
          } else if (key == "offset") {
            float f[2];
            size_t n;
            if (!readFloats(v, f, 2, 2, n)) fail(where + ".offset", "expected [x, y]");
            mat->setMainTextureOffset({f[0], f[1]});
          } else
            fail(where + "." + key, "unknown material property");
        }
      }
    }
  }

  Texture* texture(const json& v, const std::string& where) {
    if (!v.is_string()) fail(where, "expected a texture name");
    // The cast relies on findAsset returning a Texture for the kind "texture". A missing asset
    // stays null through the cast and is refused on the next line.
    auto* t = static_cast<Texture*>(scene_.findAsset("texture", v.get<std::string>()));
    if (!t) fail(where, "no texture named '" + v.get<std::string>() + "' in assets.textures");
    return t;
  }

  float number(const json& v, const std::string& where) {
    float f = 0;
    if (!toFloat(v, f)) fail(where, kNumberFault);
    return f;
  }

  // Text `key` of object `o`, or `fallback` when absent.
  std::string textOr(const json& o, const char* key, const std::string& fallback, const std::string& where) {
    // The test has to come first: operator[] on a const JSON object requires the key to exist.
    if (!o.contains(key)) return fallback;
    if (!o[key].is_string()) fail(where + "." + key, "expected a text");
    return o[key].get<std::string>();
  }

  void setColor(Color& c, const json& v, const std::string& where) {
    // Alpha starts at 1, which serves colours given as [r, g, b] only.
    float f[4] = {1, 1, 1, 1};
    size_t n;
    if (!readFloats(v, f, 3, 4, n)) fail(where, "expected [r, g, b] or [r, g, b, a]");
    c = {f[0], f[1], f[2], f[3]};
  }

  // Replaces every prefab use in the object tree `o` (at object depth
  // `depth`) by the prefab with the object's own keys applied over it.
  void expand(json& o, const std::string& where, size_t depth) {
    if (!o.is_object()) fail(where, "an object must be a JSON object");
    // The parser's nesting limit covers the text as written, but prefabs placed inside prefabs can
    // make a deeper tree than any part of the text. This check bounds that, and with it the
    // recursion of expand and buildObject.
    if (depth > static_cast<size_t>(kMaxNesting))
      fail(where, "objects nest deeper than " + std::to_string(kMaxNesting) + " levels");
    if (o.contains("prefab")) {
      if (!o["prefab"].is_string()) fail(where + ".prefab", "expected a prefab name");
      std::string name = o["prefab"];
      if (!prefabs_.contains(name)) fail(where + ".prefab", "no prefab named '" + name + "'");
      // A name already in the chain would expand for ever. With "a" using "b" and "b" using "a",
      // the chain holds a, b when "a" comes up again, and the message reads "a -> b -> a".
      if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
        std::string cycle;
        for (auto& n : chain_) cycle += n + " -> ";
        fail(where + ".prefab", "prefab cycle: " + cycle + name);
      }
      // The chain may hold 32 names; a use that would add the 33rd is refused.
      if (chain_.size() >= kMaxPrefabChain)
        fail(where + ".prefab", "prefabs nest deeper than " + std::to_string(kMaxPrefabChain) + " levels");
      chain_.push_back(name);
      // A copy, since other objects may use the same prefab and need it unchanged.
      json base = prefabs_[name];
      // The base is fully expanded before the merge, so that the object's keys also lie over what
      // the base got from its own prefab. The depth does not grow, because the prefab takes the
      // place of `o` instead of sitting below it.
      expand(base, "prefabs." + name, depth);
      // Popped before the object's own children are expanded below. A child added at the place of
      // use may thus use the same prefab again without counting as a cycle.
      chain_.pop_back();
      merge(base, o, where);
      base.erase("prefab");
      o = std::move(base);
    }
    // After a merge this list mixes the prefab's children, already expanded, with those the object
    // added, which still need it. The former hold no "prefab" key any more, so the second walk
    // leaves them as they are. A value that is not a list is left for buildObject to refuse.
    if (o.contains("children") && o["children"].is_array()) {
      json& ch = o["children"];
      for (size_t i = 0; i < ch.size(); ++i)
        expand(ch[i], where + ".children[" + std::to_string(i) + "]", depth + 1);
    }
  }

  // Lays the instance's keys `over` on the prefab `base`: components merge by
  // type, children by name, anything else replaces.
  void merge(json& base, const json& over, const std::string& where) {
    // Keys the base lacks are added and keys it has are overwritten, so a "position" in `over`
    // replaces the prefab's whole. The two lists get their special treatment only when both sides
    // hold one.
    for (auto& [key, v] : over.items()) {
      if (key == "prefab") continue;
      std::string here = where + "." + key;
      if (key == "components" && base.contains("components") && v.is_array() &&
          base["components"].is_array()) {
        json& bc = base["components"];
        std::vector<bool> used(bc.size(), false);
        for (size_t k = 0; k < v.size(); ++k) {
          const json& c = v[k];
          if (!c.is_object()) fail(here + "[" + std::to_string(k) + "]", "a component must be a JSON object");
          bool merged = false;
          for (size_t i = 0; i < bc.size() && !merged; ++i) {
            if (!used[i] && bc[i].is_object() && typeOf(bc[i]) == typeOf(c)) {
              for (auto& [f, fv] : c.items()) bc[i][f] = fv;
              used[i] = merged = true;
            }
          }
          if (!merged) bc.push_back(c);
        }
      } else if (key == "children" && base.contains("children") && v.is_array() &&
                 base["children"].is_array()) {
        json& bch = base["children"];
        for (size_t k = 0; k < v.size(); ++k) {
          const json& ch = v[k];
          if (!ch.is_object()) fail(here + "[" + std::to_string(k) + "]", "an object must be a JSON object");
          bool merged = false;
          // The first base child of the same name takes the override, recursively. A child without
          // a "name", even one whose prefab would supply it, matches nothing and is appended. When
          // two children in `over` share a name, the second merges into the same child as the
          // first and wins where they differ.
          for (auto& b : bch) {
            if (!merged && b.is_object() && b.contains("name") && ch.contains("name") &&
                b["name"] == ch["name"]) {
              merge(b, ch, here + "[" + std::to_string(k) + "]");
              merged = true;
            }
          }
          if (!merged) bch.push_back(ch);
        }
      } else {
        base[key] = v;
      }
    }
  }

  // A missing type compares as null, so the merge need not stop for it; buildComponent reports it
  // later with its place.
  static json typeOf(const json& component) {
    return component.contains("type") ? component["type"] : json();
  }

  // Creates the object first and then its components and children, since both need the pointer to
  // it. References met on the way are only queued, not looked up. Expects `o` to be expanded
  // already.
  void buildObject(const json& o, SceneObject* parent, const std::string& where) {
    if (!o.contains("name")) fail(where, "every object needs a \"name\"");
    if (!o["name"].is_string()) fail(where + ".name", "expected a text");
    std::string name = o["name"];
    if (name.empty()) fail(where, "every object needs a \"name\"");
    if (name.find('/') != std::string::npos) fail(where, "object names may not contain '/'");
    std::string here = where + " '" + name + "'";
    SceneObject* obj = scene_.createObject(name, parent);
    for (auto& [key, v] : o.items()) {
      if (key == "name" || key == "children" || key == "components" || key == "comment") continue;
      if (key == "tag") {
        if (!v.is_string()) fail(here + ".tag", "expected a text");
        obj->setTag(v);
      } else if (key == "active") {
        if (!v.is_boolean()) fail(here + ".active", "expected true or false");
        obj->setActiveSelfRaw(v.get<bool>());
      } else if (key == "position" || key == "rotation" || key == "scale") {
        float f[3];
        size_t n;
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (key == "scale" && v.is_number()) {
          float s = number(v, here + ".scale");
          obj->transform().setLocalScale({s, s, s});
          continue;
        }
        if (!readFloats(v, f, 3, 3, n)) fail(here + "." + key, "expected [x, y, z]");
        if (key == "position")
          obj->transform().setLocalPosition({f[0], f[1], f[2]});
        else if (key == "rotation")
          obj->transform().setLocalEuler({f[0], f[1], f[2]});
        else
          obj->transform().setLocalScale({f[0], f[1], f[2]});
      } else {
        // "prefab" is named in the message though it is not handled above: it is valid in the
        // file, but expand has removed it from the objects that arrive here.
        fail(here + "." + key,
             "unknown object key (expected name, tag, active, position, rotation, scale, components, "
             "children, prefab)");
      }
    }
    if (o.contains("components")) {
      const json& comps = o["components"];
      if (!comps.is_array()) fail(here + ".components", "expected a list");
      for (size_t i = 0; i < comps.size(); ++i)
        buildComponent(comps[i], obj, here + ".components[" + std::to_string(i) + "]");
    }
    if (o.contains("children")) {
      const json& ch = o["children"];
      if (!ch.is_array()) fail(here + ".children", "expected a list");
      for (size_t i = 0; i < ch.size(); ++i)
        buildObject(ch[i], obj, here + ".children[" + std::to_string(i) + "]");
    }
  }

  void buildComponent(const json& c, SceneObject* obj, const std::string& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      fail(where, "a component needs \"type\": the name of a registered component type");
    std::string typeName = c["type"];
    // The type name is looked up in the registry, so a component type has to be registered before
    // a scene using it is loaded.
    const TypeInfo* t = TypeRegistry::instance().find(typeName);
    if (!t) fail(where, "unknown component type '" + typeName + "'");
    Component* comp = scene_.addComponent(obj, t->create());
    std::string here = where + "(" + typeName + ")";
    for (auto& [key, v] : c.items()) {
      if (key == "type" || key == "comment") continue;
      if (key == "enabled") {
        if (!v.is_boolean()) fail(here + ".enabled", "expected true or false");
        comp->setEnabledFlagOnly(v.get<bool>());
        continue;
      }
      // Every key other than "type", "comment" and "enabled" must be a registered field of the
      // type; a misspelt one ends the load.
      const FieldInfo* f = t->field(key);
      if (!f) fail(here + "." + key, "type " + typeName + " has no public field '" + key + "'");
      if (f->isStatic)
        fail(here + "." + key, "'" + key + "' is a static field; scenes set instance fields only");
      assign(comp, f->slot(comp), f->type, v, here + "." + key);
    }
  }

  // Writes plain values straight into the slot and queues whatever points at something else. Lists
  // recurse per element, with the index added to the place: a fault in the third entry is reported
  // at "[2]".
  void assign(Component* owner, void* slot, const TypeDesc* t, const json& v, const std::string& where) {
    switch (t->kind) {
      case ValueKind::Array: {
        if (!v.is_array()) fail(where, "expected a list");
        // The list gets its final size before any element's address is taken. Queued references
        // keep those addresses, and a later resize could leave them dangling.
        t->resize(slot, v.size());
        for (size_t i = 0; i < v.size(); ++i)
          assign(owner, t->at(slot, i), t->element, v[i], where + "[" + std::to_string(i) + "]");
        return;
      }
      case ValueKind::Object:
      case ValueKind::Transform:
      case ValueKind::Component:
      case ValueKind::Asset:
      case ValueKind::Binding:
        // Null queues nothing, so the slot keeps the value it already had.
        if (v.is_null()) return;
        // The target may not have been built yet, so even the check that the value is a text or a
        // binding waits for resolve.
        pending_.push_back({owner, slot, t, v, where});
        return;
      default: {
        // An empty text means success; otherwise it is the reason, to which fail adds the place.
        std::string err = assignScalar(slot, t, v);
        if (!err.empty()) fail(where, err);
      }
    }
  }

  // Looks up one queued reference and writes the pointer. Assets are found by kind and name; the
  // other kinds go through an object path that starts from the owner's object.
  void resolve(const PendingRef& p) {
    const TypeDesc* t = p.type;
    if (t->kind == ValueKind::Asset) {
      if (!p.value.is_string()) fail(p.where, "expected an asset name");
      std::string kind(t->refTypeName());
      Asset* a = scene_.findAsset(kind, p.value.get<std::string>());
      if (!a) fail(p.where, "no " + kind + " named '" + p.value.get<std::string>() + "' in assets");
      t->setPtr(p.slot, a);
      return;
    }
    if (t->kind == ValueKind::Binding) {
      resolveBinding(p);
      return;
    }
    if (!p.value.is_string()) fail(p.where, "expected " + describeKind(t));
    std::string text = p.value;
    std::string typeName;
    if (t->kind == ValueKind::Component) {
      // "Yard/Gate:Lever" splits at the last colon into the path "Yard/Gate" and the type "Lever".
      // With no colon, the type the field is declared with is searched for.
      size_t colon = text.rfind(':');
      if (colon != std::string::npos) {
        typeName = text.substr(colon + 1);
        text = text.substr(0, colon);
      } else {
        typeName = std::string(t->refTypeName());
      }
    }
    SceneObject* target = resolvePath(scene_, p.owner->object(), text);
    if (!target) fail(p.where, "no object at path '" + text + "'");
    if (t->kind == ValueKind::Object) {
      t->setPtr(p.slot, target);
    } else if (t->kind == ValueKind::Transform) {
      t->setPtr(p.slot, &target->transform());
    } else {
      Component* c = target->findByType(typeName);
      if (!c) fail(p.where, "object '" + target->path() + "' has no " + typeName + " component");
      // A type written after the colon need not suit the field, so a component can be found and
      // still be refused here.
      if (!t->setPtr(p.slot, c))
        fail(p.where, "component " + std::string(c->typeName()) + " on '" + target->path() + "' is not a " +
                          std::string(t->refTypeName()));
    }
  }

  // Fills a Binding with a component, one of its methods and a ready argument. Target, type,
  // method and argument are all checked now, so a wrong name fails the load instead of the later
  // call.
  void resolveBinding(const PendingRef& p) {
    const json& v = p.value;
    if (!v.is_object() || !v.contains("target") || !v.contains("call") || !v["target"].is_string() ||
        !v["call"].is_string())
      fail(p.where,
           "a binding needs \"target\" (object path, optionally \"path:Type\") and \"call\" (method)");
    for (auto& [key, x] : v.items())
      if (key != "target" && key != "call" && key != "arg") fail(p.where + "." + key, "unknown binding key");
    std::string target = v["target"], method = v["call"];
    std::string typeName;
    size_t colon = target.rfind(':');
    if (colon != std::string::npos) {
      typeName = target.substr(colon + 1);
      target = target.substr(0, colon);
    }
    SceneObject* obj = resolvePath(scene_, p.owner->object(), target);
    if (!obj) fail(p.where + ".target", "no object at path '" + target + "'");
    // With no type given, `wanted` stays null and every component on the object is a candidate.
    const TypeInfo* wanted = typeName.empty() ? nullptr : TypeRegistry::instance().find(typeName);
    if (!typeName.empty() && !wanted) fail(p.where + ".target", "unknown component type '" + typeName + "'");
    Component* comp = nullptr;
    const MethodInfo* m = nullptr;
    for (auto& c : obj->components()) {
      if (wanted && !wanted->isInstance(c.get())) continue;
      // The method is looked up on the component's own type, not on `wanted`, which serves only as
      // a filter.
      const TypeInfo* ti = TypeRegistry::instance().find(c->typeName());
      // The first component that has the method wins, in the object's component order. Whether
      // "arg" is present is part of the lookup, so the presence of the key matters here and not
      // just its value.
      if (ti && (m = ti->method(method, v.contains("arg")))) {
        comp = c.get();
        break;
      }
    }
    if (!comp)
      fail(p.where + ".call", "no component on '" + obj->path() + "' has a public method '" + method + "'");
    Binding b;
    b.target = comp;
    b.method = m;
    // A missing "arg" is passed as null, which is what a method without an argument expects.
    // Object paths in the argument start from the owner of the binding, not from its target.
    std::string err = parseArg(*m, v.contains("arg") ? v["arg"] : json(), p.owner->object(), b.arg);
    if (!err.empty()) fail(p.where + ".arg", err);
    *static_cast<Binding*>(p.slot) = b;
  }

  // Converts the JSON argument to the kind the method takes. Returns an empty text on success and
  // the reason otherwise; `out` is written only on success.
  std::string parseArg(const MethodInfo& m, const json& a, SceneObject* from, Arg& out) {
    switch (m.arg) {
      case ArgKind::None:
        if (!a.is_null()) return "method '" + m.name + "' takes no argument";
        return "";
      case ArgKind::Int: {
        int32_t i = 0;
        if (!toInt32(a, i)) return "method '" + m.name + "' takes a whole number within the 32-bit range";
        out = i;
        return "";
      }
      case ArgKind::Float: {
        float f = 0;
        if (!toFloat(a, f)) return "method '" + m.name + "' takes a number (finite, single-precision range)";
        out = f;
        return "";
      }
      case ArgKind::Bool:
        if (!a.is_boolean()) return "method '" + m.name + "' takes true or false";
        out = a.get<bool>();
        return "";
      case ArgKind::String:
        if (!a.is_string()) return "method '" + m.name + "' takes a text";
        out = a.get<std::string>();
        return "";
      case ArgKind::Object:
      case ArgKind::Component: {
        if (!a.is_string()) return "method '" + m.name + "' takes an object path";
        // The whole text is taken as the path. Unlike "target" it has no ":Type" ending, because
        // the method itself says which component type it wants.
        SceneObject* o = resolvePath(scene_, from, a.get<std::string>());
        if (!o) return "no object at path '" + a.get<std::string>() + "'";
        if (m.arg == ArgKind::Object) {
          out = o;
          return "";
        }
        Component* c = o->findByType(m.argTypeName());
        if (!c) return "object '" + o->path() + "' has no " + std::string(m.argTypeName()) + " component";
        out = c;
        return "";
      }
    }
    // Each kind listed above returns inside the switch, so this serves only a value outside them
    // and gives the function a result on every path.
    return "";
  }

  std::string file_;
  // Borrowed from buildScene, which owns the scene and outlives the Builder.
  Scene& scene_;
  json prefabs_ = json::object();
  std::vector<std::string> chain_;  // the prefabs being expanded, outermost first
  std::vector<PendingRef> pending_;
};

json parseScene(std::string_view text, const std::string& fileLabel) {
  json doc;
  JsonFault fault;
  if (!parseJsonBounded(text, doc, fault)) {
    auto [line, col] = lineColumnAt(text, fault.offset);
    // The parser's message may begin with its own line and column, which this error already gives,
    // so the text before "syntax error" is cut. Messages without those words, such as the one for
    // nesting too deep, are kept whole.
    size_t cut = fault.what.find("syntax error");
    throw SceneError(fileLabel + ":" + std::to_string(line) + ":" + std::to_string(col) +
                     ": malformed JSON: " + (cut == std::string::npos ? fault.what : fault.what.substr(cut)));
  }
  return doc;
}

std::unique_ptr<Scene> buildScene(const std::string& name, json& doc, const std::string& fileLabel) {
  auto scene = std::make_unique<Scene>(name);
  try {
    // A SceneError passes through untouched, while the JSON library's own exceptions are turned
    // into one, so callers have a single type to catch. In both cases the unique_ptr frees the
    // partial scene.
    Builder(fileLabel, *scene).build(doc);
  } catch (const json::exception& e) {
    throw SceneError(fileLabel + ": " + e.what());
  }
  return scene;
}

}  // namespace

std::unique_ptr<Scene> SceneFileLoader::loadFile(const std::string& dir, const std::string& name) {
  // The name becomes part of a path below, so it may not be empty or hold a '/' or two dots in a
  // row; "a/b" and "x..y" are both refused.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    throw SceneError("scene name '" + name + "' is not a plain name");
  std::string path = dir + "/" + name + ".json";
  std::error_code ec;
  // On Linux a folder can be opened as a stream and fails only when read, so it is tested for
  // first to give a clear message. The overload with `ec` reports trouble as false instead of
  // throwing, which leaves a missing file to the check after opening.
  if (std::filesystem::is_directory(path, ec)) throw SceneError(path + ": is a folder, not a scene file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path + ": no such scene file (scene '" + name + "')");
  // Read in one piece of the file's size: a growing stream would hold about twice the text.
  std::string text;
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  in.seekg(0, std::ios::beg);
  // tellg gives -1 when the position cannot be told, as with a pipe; the other branch then
  // collects the text through a stream.
  if (size >= 0) {
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Cut to what was really read, so a file that shrank after it was measured leaves no zero
    // bytes at the end for the parser to trip over.
    text.resize(static_cast<size_t>(in.gcount()));
  } else {  // not seekable
    in.clear();
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  // Tests bad() and not fail(), because a read that comes up short also sets the fail bit and is
  // accepted above.
  if (in.bad()) throw SceneError(path + ": the scene file cannot be read");
  json doc = parseScene(text, path);
  // Swapping with an empty string gives the memory back before the scene is built; clear() could
  // keep the capacity.
  std::string().swap(text);  // the tree holds it all now
  return buildScene(name, doc, path);
}

std::unique_ptr<Scene> SceneFileLoader::loadText(const std::string& name, const std::string& text,
                                                 const std::string& fileLabel) {
  // No file is touched here: the label only stands in for the path in error messages, and the name
  // is not held to loadFile's rules.
  json doc = parseScene(text, fileLabel);
  return buildScene(name, doc, fileLabel);
}

}  // namespace sc

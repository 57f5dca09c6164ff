/*
 * Resolves driver paths to live scene values, prints those values as JSON and writes new ones.
 * parse() resolves the head of a path, then walkPath() folds step() over the segments, each step
 * turning one PathValue into the next. writePath() holds back the last segment, so that a built-in
 * setter from kProperties can act on what the name belongs to; otherwise the field's storage is
 * written through its type description. Failures are thrown as DriverError. A PathValue holds raw
 * pointers into the scene and owns nothing it points at.
 */
#include "engine/driver/DriverPaths.hpp"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/FloatText.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/driver/Driver.hpp"
#include "engine/driver/DriverPathGrammar.hpp"
#include "engine/scene/JsonLimits.hpp"
#include "engine/scene/SceneValues.hpp"
#include "platform/AnimationController.hpp"
#include "platform/Asset.hpp"
#include "platform/MeshView.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/Slider.hpp"
#include "platform/TextLabel.hpp"

namespace sc {

using nlohmann::json;

// Going through the shortest text drops the digits a plain widening would add: 0.1f comes out as
// 0.1, not 0.10000000149011612. Whole values become integers, so 3.0f prints as 3.
json floatJson(float f) {
  // JSON has no form for NaN or infinity, so both become null.
  if (!std::isfinite(f)) return nullptr;
  double d = std::strtod(shortestText(f).c_str(), nullptr);
  // The bound keeps the cast well inside the range of int64_t. Negative zero also passes here and
  // becomes plain 0.
  if (d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<int64_t>(d);
  return d;
}

namespace {

json vec(Vec3 v) { return json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }
json colorJson(Color c) {
  return json::array({floatJson(c.r), floatJson(c.g), floatJson(c.b), floatJson(c.a)});
}

Scene& currentScene() {
  Scene* s = Runtime::get().scene();
  if (!s) throw DriverError("no scene is loaded");
  return *s;
}

PathValue fromObject(SceneObject* o) {
  PathValue v;
  v.kind = PathValue::Object;
  v.object = o;
  return v;
}

// The owning object is filled in as well, so object properties and objectOf() work on a component
// without another lookup.
PathValue fromComponent(Component* c) {
  PathValue v;
  v.kind = PathValue::Comp;
  v.component = c;
  v.object = c->object();
  return v;
}

PathValue fromMaterial(Material* m) {
  PathValue r;
  r.kind = PathValue::Mat;
  r.material = m;
  return r;
}

// A Slot or Property may carry an object too, but that is the owner it was reached through, not
// the value itself, so the kind decides.
SceneObject* objectOf(const PathValue& v) {
  if (v.kind == PathValue::Object || v.kind == PathValue::Comp) return v.object;
  return nullptr;
}

// A pointer-like slot walks on to what it points at.
PathValue deref(const PathValue& v, const std::string& whole) {
  // Anything but a slot already is what it stands for and passes through unchanged.
  if (v.kind != PathValue::Slot) return v;
  const TypeDesc* t = v.type;
  void* p = nullptr;
  switch (t->kind) {
    case ValueKind::Object:
      p = t->getPtr(v.slot);
      if (!p) throw DriverError("'" + whole + "' walks through a reference that is not set");
      return fromObject(static_cast<SceneObject*>(p));
    case ValueKind::Transform:
      p = t->getPtr(v.slot);
      if (!p) throw DriverError("'" + whole + "' walks through a reference that is not set");
      return fromObject(static_cast<Transform*>(p)->object());
    case ValueKind::Component:
      p = t->getPtr(v.slot);
      if (!p) throw DriverError("'" + whole + "' walks through a reference that is not set");
      return fromComponent(static_cast<Component*>(p));
    case ValueKind::Asset: {
      p = t->getPtr(v.slot);
      // An unset asset casts to null as well, so it gives the same error as an asset of another
      // type.
      auto* m = dynamic_cast<Material*>(static_cast<Asset*>(p));
      if (!m) throw DriverError("'" + whole + "' walks through an asset that is not a material");
      return fromMaterial(m);
    }
    // Plain values and lists stay slots; step() decides whether the next name applies to them.
    default:
      return v;
  }
}

// Copies the base, so the object and component stay reachable for a following step: [i] after
// .children needs the object, a name after .flags the component.
PathValue property(const PathValue& base, std::string name, json value) {
  PathValue v = base;
  v.kind = PathValue::Property;
  v.property = std::move(name);
  v.value = std::move(value);
  return v;
}

// Nothing is converted: the numbers 0 and 1 are refused, and so is the quoted text "true".
bool toBool(const json& v, const std::string& path) {
  if (!v.is_boolean()) throw DriverError("'" + path + "' takes true or false");
  return v.get<bool>();
}

// A scalar of type T from a driver value; throws naming the path.
template <class T>
T scalarArg(const json& v, const std::string& path) {
  T x{};
  // An empty string means success. The throw comes before the return, so a setter calling this
  // never receives a value that failed to convert.
  std::string err = assignScalar(&x, describe<T>(), v);
  if (!err.empty()) throw DriverError("'" + path + "': " + err);
  return x;
}

// The result refers into `v` and lives no longer than it. Numbers are refused, so a tag of 5 has
// to be given in quotes.
const std::string& textArg(const json& v, const std::string& path) {
  if (!v.is_string()) throw DriverError("'" + path + "' takes a text");
  return v.get_ref<const std::string&>();
}

// The component T of `o` that a property lives on; `what` names it in the error.
template <class T>
T& partOf(SceneObject* o, const char* what, const std::string& path) {
  auto* c = o->find<T>();
  if (!c) throw DriverError("'" + path + "': object " + o->path() + " has no " + what);
  return *c;
}

// The colour of an image, else of a text.
Color* colorOf(SceneObject* o, const std::string& path) {
  if (auto* p = o->find<Picture>()) return &p->color;
  if (auto* t = o->find<TextLabel>()) return &t->color;
  throw DriverError("'" + path + "': object " + o->path() + " has no image or text");
}

// What a built-in property belongs to.
enum class Owner { Object, Component, Material };

// A built-in property: its read is a walk step, its write (null: read-only) sets it from a driver value.
// Object properties read from the object alone and write through an object or any of its components.
struct BuiltinProperty {
  const char* name;
  Owner owner;
  // `at` is the value the name is applied to, with the pointer for `owner` set; `path` serves the
  // error texts.
  PathValue (*read)(const PathValue& at, const std::string& path);
  void (*write)(const PathValue& at, const json& v, const std::string& path);
};

using P = const PathValue&;
using S = const std::string&;

// Searched by owner and name together, which is why "color" can stand here once for objects and
// once for materials. Within one owner the first match wins, so a repeated name would hide the
// later entry.
const BuiltinProperty kProperties[] = {
    {"children", Owner::Object,
     [](P at, S) { return property(at, "children", static_cast<int64_t>(at.object->children().size())); },
     nullptr},
    {"parent", Owner::Object,
     [](P at, S) {
       // A parent is returned as an object, so the walk can go on from it. At a root the result is
       // a null property, which prints but cannot be walked further.
       return at.object->parent() ? fromObject(at.object->parent()) : property(at, "parent", nullptr);
     },
     nullptr},
    {"active", Owner::Object, [](P at, S) { return property(at, "active", at.object->shownSelf()); },
     [](P at, const json& v, S path) { at.object->setShown(toBool(v, path)); }},
    {"shown", Owner::Object, [](P at, S) { return property(at, "shown", at.object->shown()); }, nullptr},
    {"position", Owner::Object,
     [](P at, S) { return property(at, "position", vec(at.object->transform().position())); },
     [](P at, const json& v, S path) { at.object->transform().setPosition(scalarArg<Vec3>(v, path)); }},
    {"rotation", Owner::Object,
     [](P at, S) { return property(at, "rotation", vec(at.object->transform().euler())); },
     [](P at, const json& v, S path) { at.object->transform().setEuler(scalarArg<Vec3>(v, path)); }},
    {"tag", Owner::Object, [](P at, S) { return property(at, "tag", at.object->tag()); },
     [](P at, const json& v, S path) { at.object->setTag(textArg(v, path)); }},
    {"name", Owner::Object, [](P at, S) { return property(at, "name", at.object->name()); },
     [](P at, const json& v, S path) {
       const std::string& t = textArg(v, path);
       // '/' separates names in an object path, so a name containing one would make paths
       // ambiguous.
       if (t.empty() || t.find('/') != std::string::npos)
         throw DriverError("'" + path + "': an object name is a non-empty text without '/'");
       at.object->setName(t);
     }},
    {"text", Owner::Object,
     [](P at, S path) { return property(at, "text", partOf<TextLabel>(at.object, "text", path).text); },
     [](P at, const json& v, S path) {
       // A value that is not text is stored as its JSON form. An unquoted 007 has already been
       // read as the number 7 and shows "7"; quoting it keeps "007".
       partOf<TextLabel>(at.object, "text", path).text = v.is_string() ? v.get<std::string>() : v.dump();
     }},
    {"interactable", Owner::Object,
     [](P at, S path) {
       return property(at, "interactable", partOf<PushButton>(at.object, "button", path).interactable);
     },
     [](P at, const json& v, S path) {
       auto& b = partOf<PushButton>(at.object, "button", path);
       b.interactable = toBool(v, path);
     }},
    {"value", Owner::Object,
     [](P at, S path) {
       return property(at, "value", floatJson(partOf<Slider>(at.object, "slider", path).value));
     },
     [](P at, const json& v, S path) {
       auto& s = partOf<Slider>(at.object, "slider", path);
       s.value = scalarArg<float>(v, path);
     }},
    {"color", Owner::Object,
     [](P at, S path) { return property(at, "color", colorJson(*colorOf(at.object, path))); },
     [](P at, const json& v, S path) {
       Color c = scalarArg<Color>(v, path);  // the value is checked before the object
       *colorOf(at.object, path) = c;
     }},
    {"material", Owner::Object,
     [](P at, S path) {
       // A missing mesh view and a mesh view without a material give the same error.
       auto* m = at.object->find<MeshView>();
       if (!m || !m->material)
         throw DriverError("'" + path + "': object " + at.object->path() + " has no material");
       // Returns the material itself, not a property, so in .material.color the last name is
       // looked up among the material properties.
       return fromMaterial(m->material);
     },
     nullptr},
    {"enabled", Owner::Component, [](P at, S) { return property(at, "enabled", at.component->enabled()); },
     [](P at, const json& v, S path) { at.component->setEnabled(toBool(v, path)); }},
    {"texture", Owner::Material,
     [](P at, S) {
       Texture* t = at.material->texture();
       return property(at, "texture", t ? json(t->name) : json(nullptr));
     },
     nullptr},
    {"offset", Owner::Material,
     [](P at, S) {
       Vec2 o = at.material->mainTextureOffset();
       return property(at, "offset", json::array({floatJson(o.x), floatJson(o.y)}));
     },
     [](P at, const json& v, S path) { at.material->setMainTextureOffset(scalarArg<Vec2>(v, path)); }},
    {"color", Owner::Material, [](P at, S) { return property(at, "color", colorJson(at.material->color)); },
     [](P at, const json& v, S path) { at.material->color = scalarArg<Color>(v, path); }},
};

// Null means the owner has no such built-in; callers then try components or fields, or throw.
const BuiltinProperty* findProperty(Owner owner, const std::string& name) {
  for (const auto& p : kProperties)
    if (p.owner == owner && name == p.name) return &p;
  return nullptr;
}

// Built-in properties come before component types, so a component type with a property's name is
// not reachable by this step. The registry lookup only picks the clearer error: a known type this
// object lacks, or an unknown name.
PathValue stepObject(SceneObject* o, const std::string& name, const std::string& whole) {
  if (const BuiltinProperty* p = findProperty(Owner::Object, name)) return p->read(fromObject(o), whole);
  if (Component* c = o->findByType(name)) return fromComponent(c);
  if (TypeRegistry::instance().find(name))
    throw DriverError("'" + whole + "': object " + o->path() + " has no " + name + " component");
  throw DriverError("'" + whole + "': '" + name + "' is not a property of object " + o->path());
}

// An index step: a child of an object or an entry of a list.
PathValue stepIndex(const PathValue& cur, size_t at, const std::string& whole) {
  // Only .children itself takes an index. After .children.count the property is "count", so [i] is
  // refused.
  if (cur.kind == PathValue::Property && cur.property == "children") {
    SceneObject* ch = cur.object->child(at);
    if (!ch)
      throw DriverError("'" + whole + "': " + cur.object->path() + " has no child " + std::to_string(at));
    return fromObject(ch);
  }
  if (cur.kind == PathValue::Slot && cur.type->kind == ValueKind::Array) {
    size_t n = cur.type->size(cur.slot);
    if (at >= n)
      throw DriverError("'" + whole + "': index " + std::to_string(at) + " is past the end (" +
                        std::to_string(n) + " entries)");
    // Starting from a copy keeps the owning object and component, so that writing a list entry
    // still notes the change on that object.
    PathValue r = cur;
    r.slot = cur.type->at(cur.slot, at);
    r.type = cur.type->element;
    return r;
  }
  throw DriverError("'" + whole + "': [" + std::to_string(at) + "] applies to lists and children only");
}

// A name step after a built-in property: a list's or children's count, an animation flag or trigger.
PathValue stepAfterProperty(const PathValue& cur, const std::string& name, const std::string& whole) {
  // The value of .children already is the number of children, so .count passes it on.
  if (cur.property == "children" && name == "count") return property(cur, "count", cur.value);
  if ((cur.property == "flags" || cur.property == "triggers") && cur.component) {
    // The static cast relies on stepComponent(), which yields "flags" and "triggers" only after a
    // dynamic_cast to this type succeeded.
    auto* a = static_cast<AnimationController*>(cur.component);
    // The prefixed name matches none of the checks above, so the walk ends here: a further name is
    // an error.
    if (cur.property == "flags") return property(cur, "flag:" + name, a->flag(name));
    return property(cur, "trigger:" + name, a->triggerCount(name));
  }
  throw DriverError("'" + whole + "': nothing follows ." + cur.property);
}

// Looks a name up in order: component built-ins, animation flags and triggers, registered fields,
// then the component's object. Door.position therefore gives the object's position unless the Door
// type has a field of that name.
PathValue stepComponent(const PathValue& cur, const std::string& name, const std::string& whole) {
  Component* c = cur.component;
  if (const BuiltinProperty* p = findProperty(Owner::Component, name)) return p->read(cur, whole);
  if (auto* a = dynamic_cast<AnimationController*>(c); a && (name == "flags" || name == "triggers"))
    return property(cur, name, nullptr);
  if (const TypeInfo* t = TypeRegistry::instance().find(c->typeName())) {
    if (const FieldInfo* f = t->field(name)) {
      PathValue r = cur;
      // The slot points straight at the field's storage in the component. Object and component
      // stay set from `cur`, and writeSlot() needs them to note the change.
      r.kind = PathValue::Slot;
      r.slot = f->slot(c);
      r.type = f->type;
      return r;
    }
  }
  return stepObject(c->object(), name, whole);
}

PathValue step(const PathValue& cur0, const PathSegment& seg, const std::string& whole) {
  if (seg.index) return stepIndex(cur0, seg.at, whole);
  const std::string& name = seg.name;
  if (cur0.kind == PathValue::Slot && cur0.type->kind == ValueKind::Array) {
    if (name == "count") return property(cur0, "count", static_cast<int64_t>(cur0.type->size(cur0.slot)));
    throw DriverError("'" + whole + "': a list has only .count and [i]");
  }
  // Properties are handled before deref() because they hold a finished value rather than storage
  // that could point onward.
  if (cur0.kind == PathValue::Property) return stepAfterProperty(cur0, name, whole);
  // Reference fields are followed here, so a name after one applies to the object, component or
  // material it points at. An unset reference throws.
  PathValue cur = deref(cur0, whole);
  switch (cur.kind) {
    case PathValue::Comp:
      return stepComponent(cur, name, whole);
    case PathValue::Object:
      return stepObject(cur.object, name, whole);
    case PathValue::Mat:
      if (const BuiltinProperty* p = findProperty(Owner::Material, name)) return p->read(cur, whole);
      throw DriverError("'" + whole + "': a material has .texture, .offset and .color");
    case PathValue::Slot:
      throw DriverError("'" + whole + "': ." + name + " does not apply to a value");
    default:
      throw DriverError("'" + whole + "': nothing to walk");
  }
}

// Serves object-path and parenthesized heads, the path in TYPE@(PATH) and object values in writes.
// Text starting with '/' is looked up whole as an object path, without splitting off segments.
// Other text is walked as a full path of its own, and what it reaches must be an object or
// component: (Spawner.target) means the object that field refers to.
PathValue resolveInner(const std::string& inner, const std::string& whole) {
  if (!inner.empty() && inner.front() == '/') {
    SceneObject* o = currentScene().findPath(inner);
    if (!o) throw DriverError("no object at path '" + inner + "'");
    return fromObject(o);
  }
  // This recursion, through walkPath() and parse(), is what the nesting limit bounds.
  PathValue v = deref(walkPath(inner), whole);
  if (v.kind != PathValue::Object && v.kind != PathValue::Comp)
    throw DriverError("'" + inner + "' names no object");
  return v;
}

// The head is already resolved against the scene; the segments are still only names and indices.
struct Parsed {
  PathValue head;
  std::vector<PathSegment> segments;
};

// The head named by a type: TYPE@(PATH), a static field TYPE.FIELD, or the scene's first TYPE.
// `pos` starts after the type name and moves past what the head took.
PathValue headOfType(const TypeInfo& t, const std::string& typeName, const std::string& path, size_t& pos) {
  if (pos < path.size() && path[pos] == '@') {
    // `pos` can be both arguments because the start is passed by value; on return it stands after
    // the ')'.
    PathValue base = resolveInner(parseBelowPath(path, pos, pos), path);
    // Not null: resolveInner() returns only objects and components, and both carry an object.
    SceneObject* o = objectOf(base);
    Component* found = o->findBelowByType(typeName);
    if (!found) throw DriverError("'" + path + "': no " + typeName + " on or below " + o->path());
    return fromComponent(found);
  }
  // A static field is read through the type name, scene or not.
  if (pos < path.size() && path[pos] == '.') {
    // For "Timer.Best", pos is 5 and e is 10, so substr(6, 4) gives "Best". If that is no static
    // field, `pos` stays at the '.' and the name is parsed later as an ordinary segment on the
    // first Timer.
    size_t e = pathNameEnd(path, pos + 1);
    const FieldInfo* f = t.field(path.substr(pos + 1, e - pos - 1));
    if (f && f->isStatic) {
      // A static slot has neither object nor component, so a later write has no object to note a
      // change on.
      PathValue r;
      r.kind = PathValue::Slot;
      r.slot = f->staticAddress;
      r.type = f->type;
      pos = e;
      return r;
    }
  }
  // Destroyed components can still be listed, so they are skipped; the first live match in list
  // order wins.
  for (auto* c : currentScene().components())
    if (!c->state().destroyed && t.isInstance(c)) return fromComponent(c);
  throw DriverError("'" + path + "': the scene holds no " + typeName);
}

Parsed parse(const std::string& path) {
  // Must come before the head is resolved, since resolving a parenthesized head recurses.
  checkPathNesting(path);
  PathHead h = parsePathHead(path);
  Parsed p;
  size_t pos = h.end;
  if (h.kind == PathHead::TypeName) {
    const TypeInfo* t = TypeRegistry::instance().find(h.text);
    if (!t) throw DriverError("'" + path + "': unknown component type '" + h.text + "'");
    // `pos` goes in by reference: a static field or an @(PATH) is used up by the head and must not
    // be parsed again as a segment.
    p.head = headOfType(*t, h.text, path, pos);
  } else {
    p.head = resolveInner(h.text, path);
  }
  p.segments = parsePathSegments(path, pos, path);
  return p;
}

// Each cast trusts `t` to describe what is stored at `slot`. References print as the path of their
// object, or null when unset, and a component adds ":" and its type name.
json printSlot(void* slot, const TypeDesc* t) {
  switch (t->kind) {
    case ValueKind::Bool:
      return *static_cast<bool*>(slot);
    case ValueKind::Int:
      return *static_cast<int32_t*>(slot);
    case ValueKind::Float:
      return floatJson(*static_cast<float*>(slot));
    case ValueKind::String:
      return *static_cast<std::string*>(slot);
    case ValueKind::Vec2: {
      Vec2 v = *static_cast<Vec2*>(slot);
      return json::array({floatJson(v.x), floatJson(v.y)});
    }
    case ValueKind::Vec3:
      return vec(*static_cast<Vec3*>(slot));
    case ValueKind::Color:
      return colorJson(*static_cast<Color*>(slot));
    case ValueKind::Object: {
      auto* o = static_cast<SceneObject*>(t->getPtr(slot));
      return o ? json(o->path()) : json(nullptr);
    }
    case ValueKind::Transform: {
      auto* tr = static_cast<Transform*>(t->getPtr(slot));
      return tr ? json(tr->object()->path()) : json(nullptr);
    }
    case ValueKind::Component: {
      auto* c = static_cast<Component*>(t->getPtr(slot));
      return c ? json(c->object()->path() + ":" + std::string(c->typeName())) : json(nullptr);
    }
    case ValueKind::Asset: {
      auto* a = static_cast<Asset*>(t->getPtr(slot));
      return a ? json(a->name) : json(nullptr);
    }
    case ValueKind::Binding: {
      auto* b = static_cast<Binding*>(slot);
      // The method name is read only once a target is known to be set; an unbound binding prints
      // null.
      if (!b->target) return nullptr;
      return b->target->object()->path() + ":" + std::string(b->target->typeName()) + "." + b->method->name;
    }
    case ValueKind::Array: {
      json arr = json::array();
      size_t n = t->size(slot);
      // Recurses with the element type, so a list of lists prints as nested arrays and an empty
      // list as [].
      for (size_t i = 0; i < n; ++i) arr.push_back(printSlot(t->at(slot, i), t->element));
      return arr;
    }
  }
  return nullptr;
}

// The {"path": ...} form is what parseValueText() makes of (PATH). A path to a component stands
// for the object it sits on, and null clears the reference.
SceneObject* objectFromValue(const json& v, const std::string& path) {
  if (v.is_object() && v.contains("path")) {
    PathValue r = resolveInner(v["path"].get<std::string>(), path);
    return objectOf(r);
  }
  if (v.is_null()) return nullptr;
  throw DriverError("'" + path + "' takes an object: (PATH) or null");
}

// Sets the built-in property `name` at `base`; false when a field or a walk step decides instead.
// A component's own field wins over a property of the same name; an object refuses what it cannot set.
bool writeBuiltin(const PathValue& base, const std::string& name, const json& v, const std::string& path) {
  // Materials have no field lookup to fall back on, so an unknown or read-only name throws here
  // instead of returning false.
  if (base.kind == PathValue::Mat) {
    const BuiltinProperty* p = findProperty(Owner::Material, name);
    if (!p || !p->write) throw DriverError("'" + path + "': a material sets .offset and .color");
    p->write(base, v, path);
    return true;
  }
  if (base.kind == PathValue::Comp) {
    const TypeInfo* t = TypeRegistry::instance().find(base.component->typeName());
    // False sends writePath() on to step() and writeSlot(), which store into the field.
    if (t && t->field(name)) return false;
    // The component's own built-ins go first, then the object's. A read-only name such as .shown
    // matches neither, returns false and is then refused by writeSlot().
    for (Owner owner : {Owner::Component, Owner::Object})
      if (const BuiltinProperty* p = findProperty(owner, name); p && p->write) {
        p->write(base, v, path);
        return true;
      }
    return false;
  }
  // A plain value, list or property has no built-in setters; the step or slot write that follows
  // reports the error.
  if (base.kind != PathValue::Object) return false;
  const BuiltinProperty* p = findProperty(Owner::Object, name);
  if (!p || !p->write)
    throw DriverError("'" + path + "': cannot set ." + name + " of object " + base.object->path());
  p->write(base, v, path);
  return true;
}

// Sets a field slot from a driver value: references by (PATH) or null, plain values by their type.
void writeSlotValue(const PathValue& target, const json& v, const std::string& path) {
  const TypeDesc* t = target.type;
  switch (t->kind) {
    case ValueKind::Object:
    case ValueKind::Transform:
    case ValueKind::Component: {
      SceneObject* o = objectFromValue(v, path);
      // Stays null when the value is null, and setPtr() then clears the reference.
      void* ptr = nullptr;
      if (o) {
        if (t->kind == ValueKind::Object)
          ptr = o;
        else if (t->kind == ValueKind::Transform)
          ptr = &o->transform();
        else {
          // Any path to the object will do, even one naming another component on it: the component
          // of the field's type is looked up here.
          ptr = o->findByType(t->refTypeName());
          if (!ptr)
            throw DriverError("'" + path + "': object " + o->path() + " has no " +
                              std::string(t->refTypeName()));
        }
      }
      if (!t->setPtr(target.slot, ptr)) throw DriverError("'" + path + "': wrong type of target");
      return;
    }
    case ValueKind::Array:
    case ValueKind::Asset:
    case ValueKind::Binding:
      throw DriverError("'" + path + "': lists, assets and bindings are set in scene files");
    default: {
      json value = v;
      // A whole number such as 3 was parsed as an integer; a float field gets it as 3.0.
      if (t->kind == ValueKind::Float && v.is_number()) value = v.get<double>();
      std::string err = assignScalar(target.slot, t, value);
      if (!err.empty()) throw DriverError("'" + path + "': " + err);
    }
  }
}

// Sets a field slot from a driver value: references by (PATH) or null, plain values by their
// type. The change is noted on the component's object, as a setter in code notes it.
void writeSlot(const PathValue& target, const json& v, const std::string& path) {
  // Built-in properties without a setter end up here, since a walk gives them as Property rather
  // than Slot.
  if (target.kind != PathValue::Slot) throw DriverError("'" + path + "' is not a settable field");
  writeSlotValue(target, v, path);
  // Reached only when the write succeeded, as a refused value throws above.
  if (target.component && target.component->object()) target.component->object()->noteChanged();
}

}  // namespace

// The final value is not dereferenced: a path ending at a reference field returns its slot, which
// prints the target's path, or null when unset.
PathValue walkPath(const std::string& path) {
  Parsed p = parse(path);
  PathValue cur = p.head;
  for (auto& seg : p.segments) cur = step(cur, seg, path);
  return cur;
}

// Follows a final reference field to its target, and throws when that reference is unset.
PathValue resolveRef(const std::string& ref) { return deref(walkPath(ref), ref); }

json printValue(const PathValue& v) {
  switch (v.kind) {
    case PathValue::Object:
      return v.object->path();
    case PathValue::Comp:
      return v.object->path() + ":" + std::string(v.component->typeName());
    case PathValue::Slot:
      return printSlot(v.slot, v.type);
    case PathValue::Mat:
      return v.material->name;
    case PathValue::Property:
      return v.value;
    default:
      return nullptr;
  }
}

// Tries the forms from most to least specific: keyword, quoted text, (PATH), list, integer,
// decimal, and last a bare word. So 12 is an integer, 1e3 the decimal 1000, Door a text, and
// "true" in quotes a text rather than a boolean.
json parseValueText(const std::string& text) {
  if (text.empty()) throw DriverError("missing value");
  if (text == "true") return true;
  if (text == "false") return false;
  if (text == "null") return nullptr;
  if (text.front() == '"') {
    if (text.size() < 2 || text.back() != '"') throw DriverError("unterminated text " + text);
    // Valid JSON strings have their escapes decoded. Otherwise the characters between the quotes
    // are taken literally: "C:\dir" holds the invalid escape \d and so keeps its backslash.
    return json::parse(text, nullptr, false).is_string() ? json::parse(text)
                                                         : json(text.substr(1, text.size() - 2));
  }
  if (text.front() == '(') {
    if (text.back() != ')') throw DriverError("'(' without ')' in " + text);
    // The path is only wrapped here; objectFromValue() resolves it during the write.
    return json{{"path", text.substr(1, text.size() - 2)}};
  }
  if (text.front() == '[') {
    json j;
    JsonFault fault;
    // Lists go through the bounded parser, and the error quotes at most 40 characters of a long
    // text.
    if (!parseJsonBounded(text, j, fault))
      throw DriverError("bad list " + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + ": " +
                        fault.what);
    return j;
  }
  char* end = nullptr;
  if (text.find_first_of(".eE") == std::string::npos) {
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number. 9223372036854775808, one past the maximum, goes on to strtod.
    errno = 0;
    long long i = std::strtoll(text.c_str(), &end, 10);
    if (end && *end == '\0' && errno != ERANGE) return i;  // past 64 bits it reads as a (too large) number
  }
  double d = std::strtod(text.c_str(), &end);
  // The whole text has to be used up: 12abc stays a word. strtod also reads hexadecimal, so 0x10
  // gives 16.
  if (end && *end == '\0') return d;
  return text;
}

void writePath(const std::string& path, const std::string& text) {
  Parsed p = parse(path);
  // Without segments only a static field can be set, because headOfType() takes its name as part
  // of the head. A bare object or component has no value to replace.
  if (p.segments.empty() && p.head.kind != PathValue::Slot)
    throw DriverError("'" + path + "' names nothing to set");
  PathValue cur = p.head;
  std::optional<PathSegment> last;
  if (!p.segments.empty()) {
    // The last segment is held back because walking it would give a property's read value, while a
    // setter needs what the property belongs to.
    last = p.segments.back();
    p.segments.pop_back();
    for (auto& seg : p.segments) cur = step(cur, seg, path);
  }
  // Parsed after the walk and before any change, so a bad path is reported ahead of a bad value
  // and neither alters the scene.
  json v = parseValueText(text);
  if (last && !last->index) {
    // A reference field is followed first, so in Spawner.target.active the setter acts on the
    // object `target` points at.
    PathValue base =
        cur.kind == PathValue::Slot && cur.type->kind != ValueKind::Array ? deref(cur, path) : cur;
    if (writeBuiltin(base, last->name, v, path)) return;
  }
  // Handles what no built-in took: fields, list entries, and a static field that was the whole
  // path. Stepping from `cur` repeats the lookup and reports names that do not exist.
  writeSlot(last ? step(cur, *last, path) : cur, v, path);
}

}  // namespace sc

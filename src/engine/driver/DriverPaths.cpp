#include "engine/driver/DriverPaths.hpp"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/FloatText.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/driver/Driver.hpp"
#include "engine/scene/JsonLimits.hpp"
#include "engine/scene/SceneFileLoader.hpp"
#include "platform/AnimationController.hpp"
#include "platform/Asset.hpp"
#include "platform/MeshView.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/Slider.hpp"
#include "platform/TextLabel.hpp"

namespace sc {

using nlohmann::json;

json floatJson(float f) {
  if (!std::isfinite(f)) return nullptr;
  double d = std::strtod(shortestText(f).c_str(), nullptr);
  if (d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<int64_t>(d);
  return d;
}

namespace {

json vec(Vec3 v) { return json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }
json colorJson(Color c) { return json::array({floatJson(c.r), floatJson(c.g), floatJson(c.b), floatJson(c.a)}); }

struct Segment {
  bool index = false;
  size_t at = 0;
  std::string name;
};

// Splits "a.b[2].c" into segments; the head is parsed separately.
std::vector<Segment> parseSegments(const std::string& s, size_t pos, const std::string& whole) {
  std::vector<Segment> out;
  while (pos < s.size()) {
    if (s[pos] == '.') {
      size_t start = ++pos;
      while (pos < s.size() && (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '_')) ++pos;
      if (pos == start) throw DriverError("bad path '" + whole + "': a name must follow '.'");
      out.push_back({false, 0, s.substr(start, pos - start)});
    } else if (s[pos] == '[') {
      size_t close = s.find(']', pos);
      if (close == std::string::npos) throw DriverError("bad path '" + whole + "': '[' without ']'");
      std::string num = s.substr(pos + 1, close - pos - 1);
      size_t i = 0;
      auto r = std::from_chars(num.data(), num.data() + num.size(), i);
      if (num.empty() || r.ec != std::errc() || r.ptr != num.data() + num.size())
        throw DriverError("bad path '" + whole + "': index '" + num + "' is not a number");
      out.push_back({true, i, {}});
      pos = close + 1;
    } else {
      throw DriverError("bad path '" + whole + "': unexpected '" + std::string(1, s[pos]) + "'");
    }
  }
  return out;
}

size_t matchParen(const std::string& s, size_t open, const std::string& whole) {
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    else if (s[i] == ')' && --depth == 0) return i;
  }
  throw DriverError("bad path '" + whole + "': '(' without ')'");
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

PathValue fromComponent(Component* c) {
  PathValue v;
  v.kind = PathValue::Comp;
  v.component = c;
  v.object = c->object();
  return v;
}

SceneObject* objectOf(const PathValue& v) {
  if (v.kind == PathValue::Object || v.kind == PathValue::Comp) return v.object;
  return nullptr;
}

// A pointer-like slot walks on to what it points at.
PathValue deref(const PathValue& v, const std::string& whole) {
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
      auto* m = dynamic_cast<Material*>(static_cast<Asset*>(p));
      if (!m) throw DriverError("'" + whole + "' walks through an asset that is not a material");
      PathValue r;
      r.kind = PathValue::Mat;
      r.material = m;
      return r;
    }
    default:
      return v;
  }
}

PathValue property(const PathValue& base, std::string name, json value) {
  PathValue v = base;
  v.kind = PathValue::Property;
  v.property = std::move(name);
  v.value = std::move(value);
  return v;
}

const std::vector<std::string> kObjectProps = {"children", "parent", "active", "shown", "position", "rotation",
                                               "tag",      "name",   "text",   "interactable", "value", "color"};

PathValue stepObject(SceneObject* o, const std::string& name, const std::string& whole) {
  PathValue base = fromObject(o);
  if (name == "children") return property(base, "children", static_cast<int64_t>(o->children().size()));
  if (name == "parent") {
    if (!o->parent()) return property(base, "parent", nullptr);
    return fromObject(o->parent());
  }
  if (name == "active") return property(base, name, o->shownSelf());
  if (name == "shown") return property(base, name, o->shown());
  if (name == "position") return property(base, name, vec(o->transform().position()));
  if (name == "rotation") return property(base, name, vec(o->transform().euler()));
  if (name == "tag") return property(base, name, o->tag());
  if (name == "name") return property(base, name, o->name());
  if (name == "text") {
    auto* t = o->find<TextLabel>();
    if (!t) throw DriverError("'" + whole + "': object " + o->path() + " has no text");
    return property(base, name, t->text);
  }
  if (name == "interactable") {
    auto* b = o->find<PushButton>();
    if (!b) throw DriverError("'" + whole + "': object " + o->path() + " has no button");
    return property(base, name, b->interactable);
  }
  if (name == "value") {
    auto* s = o->find<Slider>();
    if (!s) throw DriverError("'" + whole + "': object " + o->path() + " has no slider");
    return property(base, name, floatJson(s->value));
  }
  if (name == "color") {
    if (auto* p = o->find<Picture>()) return property(base, name, colorJson(p->color));
    if (auto* t = o->find<TextLabel>()) return property(base, name, colorJson(t->color));
    throw DriverError("'" + whole + "': object " + o->path() + " has no image or text");
  }
  if (name == "material") {
    auto* m = o->find<MeshView>();
    if (!m || !m->material) throw DriverError("'" + whole + "': object " + o->path() + " has no material");
    PathValue r;
    r.kind = PathValue::Mat;
    r.material = m->material;
    return r;
  }
  if (Component* c = o->findByType(name)) return fromComponent(c);
  if (TypeRegistry::instance().find(name))
    throw DriverError("'" + whole + "': object " + o->path() + " has no " + name + " component");
  throw DriverError("'" + whole + "': '" + name + "' is not a property of object " + o->path());
}

PathValue step(const PathValue& cur0, const Segment& seg, const std::string& whole) {
  PathValue cur = cur0;
  if (seg.index) {
    if (cur.kind == PathValue::Property && cur.property == "children") {
      SceneObject* ch = cur.object->child(seg.at);
      if (!ch) throw DriverError("'" + whole + "': " + cur.object->path() + " has no child " + std::to_string(seg.at));
      return fromObject(ch);
    }
    if (cur.kind == PathValue::Slot && cur.type->kind == ValueKind::Array) {
      size_t n = cur.type->size(cur.slot);
      if (seg.at >= n)
        throw DriverError("'" + whole + "': index " + std::to_string(seg.at) + " is past the end (" +
                          std::to_string(n) + " entries)");
      PathValue r = cur;
      r.slot = cur.type->at(cur.slot, seg.at);
      r.type = cur.type->element;
      return r;
    }
    throw DriverError("'" + whole + "': [" + std::to_string(seg.at) + "] applies to lists and children only");
  }
  const std::string& name = seg.name;
  if (cur.kind == PathValue::Slot && cur.type->kind == ValueKind::Array) {
    if (name == "count") return property(cur, "count", static_cast<int64_t>(cur.type->size(cur.slot)));
    throw DriverError("'" + whole + "': a list has only .count and [i]");
  }
  if (cur.kind == PathValue::Property) {
    if (cur.property == "children" && name == "count") return property(cur, "count", cur.value);
    if ((cur.property == "flags" || cur.property == "triggers") && cur.component) {
      auto* a = static_cast<AnimationController*>(cur.component);
      if (cur.property == "flags") return property(cur, "flag:" + name, a->flag(name));
      return property(cur, "trigger:" + name, a->triggerCount(name));
    }
    throw DriverError("'" + whole + "': nothing follows ." + cur.property);
  }
  cur = deref(cur, whole);
  switch (cur.kind) {
    case PathValue::Comp: {
      Component* c = cur.component;
      if (name == "enabled") return property(cur, "enabled", c->enabled());
      if (auto* a = dynamic_cast<AnimationController*>(c); a && (name == "flags" || name == "triggers"))
        return property(cur, name, nullptr);
      if (const TypeInfo* t = TypeRegistry::instance().find(c->typeName())) {
        if (const FieldInfo* f = t->field(name)) {
          PathValue r = cur;
          r.kind = PathValue::Slot;
          r.slot = f->slot(c);
          r.type = f->type;
          return r;
        }
      }
      return stepObject(c->object(), name, whole);
    }
    case PathValue::Object:
      return stepObject(cur.object, name, whole);
    case PathValue::Mat: {
      Material* m = cur.material;
      if (name == "texture") {
        Texture* t = m->texture();
        return property(cur, "texture", t ? json(t->name) : json(nullptr));
      }
      if (name == "offset") {
        Vec2 o = m->mainTextureOffset();
        return property(cur, "offset", json::array({floatJson(o.x), floatJson(o.y)}));
      }
      if (name == "color") return property(cur, "color", colorJson(m->color));
      throw DriverError("'" + whole + "': a material has .texture, .offset and .color");
    }
    case PathValue::Slot:
      throw DriverError("'" + whole + "': ." + name + " does not apply to a value");
    default:
      throw DriverError("'" + whole + "': nothing to walk");
  }
}

PathValue resolveInner(const std::string& inner, const std::string& whole) {
  if (!inner.empty() && inner.front() == '/') {
    SceneObject* o = currentScene().findPath(inner);
    if (!o) throw DriverError("no object at path '" + inner + "'");
    return fromObject(o);
  }
  PathValue v = deref(walkPath(inner), whole);
  if (v.kind != PathValue::Object && v.kind != PathValue::Comp)
    throw DriverError("'" + inner + "' names no object");
  return v;
}

struct Parsed {
  PathValue head;
  std::vector<Segment> segments;
};

Parsed parse(const std::string& path) {
  if (path.empty()) throw DriverError("empty path");
  Parsed p;
  size_t pos = 0;
  if (path[0] == '/') {
    // A bare object path: everything up to the first '.' or '['.
    size_t end = path.find_first_of(".[");
    std::string obj = path.substr(0, end);
    p.head = resolveInner(obj, path);
    pos = end == std::string::npos ? path.size() : end;
  } else if (path[0] == '(') {
    size_t close = matchParen(path, 0, path);
    p.head = resolveInner(path.substr(1, close - 1), path);
    pos = close + 1;
  } else {
    size_t start = 0;
    while (pos < path.size() && (std::isalnum(static_cast<unsigned char>(path[pos])) || path[pos] == '_')) ++pos;
    std::string typeName = path.substr(start, pos - start);
    const TypeInfo* t = TypeRegistry::instance().find(typeName);
    if (!t) throw DriverError("'" + path + "': unknown component type '" + typeName + "'");
    if (pos < path.size() && path[pos] == '@') {
      if (pos + 1 >= path.size() || path[pos + 1] != '(')
        throw DriverError("'" + path + "': expected '(' after '@'");
      size_t close = matchParen(path, pos + 1, path);
      PathValue base = resolveInner(path.substr(pos + 2, close - pos - 2), path);
      SceneObject* o = objectOf(base);
      Component* found = o->findBelowByType(typeName);
      if (!found) throw DriverError("'" + path + "': no " + typeName + " on or below " + o->path());
      p.head = fromComponent(found);
      pos = close + 1;
    } else {
      // A static field is read through the type name, scene or not.
      Segment first;
      if (pos < path.size() && path[pos] == '.') {
        size_t s = pos + 1, e = s;
        while (e < path.size() && (std::isalnum(static_cast<unsigned char>(path[e])) || path[e] == '_')) ++e;
        std::string fname = path.substr(s, e - s);
        const FieldInfo* f = t->field(fname);
        if (f && f->isStatic) {
          p.head.kind = PathValue::Slot;
          p.head.slot = f->staticAddress;
          p.head.type = f->type;
          p.segments = parseSegments(path, e, path);
          return p;
        }
      }
      Component* found = nullptr;
      for (auto* c : currentScene().components())
        if (!c->state().destroyed && t->isInstance(c)) {
          found = c;
          break;
        }
      if (!found) throw DriverError("'" + path + "': the scene holds no " + typeName);
      p.head = fromComponent(found);
    }
  }
  p.segments = parseSegments(path, pos, path);
  return p;
}

json printSlot(void* slot, const TypeDesc* t) {
  switch (t->kind) {
    case ValueKind::Bool: return *static_cast<bool*>(slot);
    case ValueKind::Int: return *static_cast<int32_t*>(slot);
    case ValueKind::Float: return floatJson(*static_cast<float*>(slot));
    case ValueKind::String: return *static_cast<std::string*>(slot);
    case ValueKind::Vec2: {
      Vec2 v = *static_cast<Vec2*>(slot);
      return json::array({floatJson(v.x), floatJson(v.y)});
    }
    case ValueKind::Vec3: return vec(*static_cast<Vec3*>(slot));
    case ValueKind::Color: return colorJson(*static_cast<Color*>(slot));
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
      if (!b->target) return nullptr;
      return b->target->object()->path() + ":" + std::string(b->target->typeName()) + "." + b->method->name;
    }
    case ValueKind::Array: {
      json arr = json::array();
      size_t n = t->size(slot);
      for (size_t i = 0; i < n; ++i) arr.push_back(printSlot(t->at(slot, i), t->element));
      return arr;
    }
  }
  return nullptr;
}

bool toBool(const json& v, const std::string& path) {
  if (!v.is_boolean()) throw DriverError("'" + path + "' takes true or false");
  return v.get<bool>();
}

SceneObject* objectFromValue(const json& v, const std::string& path) {
  if (v.is_object() && v.contains("path")) {
    PathValue r = resolveInner(v["path"].get<std::string>(), path);
    return objectOf(r);
  }
  if (v.is_null()) return nullptr;
  throw DriverError("'" + path + "' takes an object: (PATH) or null");
}

}  // namespace

namespace {

// Paths in parentheses resolve recursively, so their nesting is bounded first.
void checkNesting(const std::string& path) {
  int depth = 0;
  for (char c : path) {
    if (c == '(' && ++depth > kMaxNesting)
      throw DriverError("bad path: parentheses nest deeper than " + std::to_string(kMaxNesting) + " levels");
    if (c == ')') --depth;
  }
}

}  // namespace

PathValue walkPath(const std::string& path) {
  checkNesting(path);
  Parsed p = parse(path);
  PathValue cur = p.head;
  for (auto& seg : p.segments) cur = step(cur, seg, path);
  return cur;
}

PathValue resolveRef(const std::string& ref) { return deref(walkPath(ref), ref); }

json printValue(const PathValue& v) {
  switch (v.kind) {
    case PathValue::Object: return v.object->path();
    case PathValue::Comp: return v.object->path() + ":" + std::string(v.component->typeName());
    case PathValue::Slot: return printSlot(v.slot, v.type);
    case PathValue::Mat: return v.material->name;
    case PathValue::Property: return v.value;
    default: return nullptr;
  }
}

json parseValueText(const std::string& text) {
  if (text.empty()) throw DriverError("missing value");
  if (text == "true") return true;
  if (text == "false") return false;
  if (text == "null") return nullptr;
  if (text.front() == '"') {
    if (text.size() < 2 || text.back() != '"') throw DriverError("unterminated text " + text);
    return json::parse(text, nullptr, false).is_string() ? json::parse(text) : json(text.substr(1, text.size() - 2));
  }
  if (text.front() == '(') {
    if (text.back() != ')') throw DriverError("'(' without ')' in " + text);
    return json{{"path", text.substr(1, text.size() - 2)}};
  }
  if (text.front() == '[') {
    json j;
    JsonFault fault;
    if (!parseJsonBounded(text, j, fault))
      throw DriverError("bad list " + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + ": " + fault.what);
    return j;
  }
  char* end = nullptr;
  if (text.find_first_of(".eE") == std::string::npos) {
    errno = 0;
    long long i = std::strtoll(text.c_str(), &end, 10);
    if (end && *end == '\0' && errno != ERANGE) return i;  // past 64 bits it reads as a (too large) number
  }
  double d = std::strtod(text.c_str(), &end);
  if (end && *end == '\0') return d;
  return text;
}

void writePath(const std::string& path, const std::string& text) {
  checkNesting(path);
  Parsed p = parse(path);
  if (p.segments.empty() && p.head.kind != PathValue::Slot) throw DriverError("'" + path + "' names nothing to set");
  PathValue cur = p.head;
  Segment last;
  bool hasLast = !p.segments.empty();
  if (hasLast) {
    last = p.segments.back();
    p.segments.pop_back();
    for (auto& seg : p.segments) cur = step(cur, seg, path);
  }
  json v = parseValueText(text);

  // Built-in properties of objects, components and materials.
  if (hasLast && !last.index) {
    PathValue base = cur.kind == PathValue::Slot && cur.type->kind != ValueKind::Array ? deref(cur, path) : cur;
    const std::string& n = last.name;
    bool isField = false;
    if (base.kind == PathValue::Comp)
      if (const TypeInfo* t = TypeRegistry::instance().find(base.component->typeName())) isField = t->field(n);
    if (!isField) {
      if (base.kind == PathValue::Comp && n == "enabled") {
        base.component->setEnabled(toBool(v, path));
        return;
      }
      if (base.kind == PathValue::Mat) {
        if (n == "offset") {
          Vec2 o;
          std::string err = assignScalar(&o, describe<Vec2>(), v);
          if (!err.empty()) throw DriverError("'" + path + "': " + err);
          base.material->setMainTextureOffset(o);
          return;
        }
        if (n == "color") {
          Color c;
          std::string err = assignScalar(&c, describe<Color>(), v);
          if (!err.empty()) throw DriverError("'" + path + "': " + err);
          base.material->color = c;
          return;
        }
        throw DriverError("'" + path + "': a material sets .offset and .color");
      }
      SceneObject* o = objectOf(base);
      if (o) {
        if (n == "active") return o->setShown(toBool(v, path));
        if (n == "position" || n == "rotation") {
          Vec3 x;
          std::string err = assignScalar(&x, describe<Vec3>(), v);
          if (!err.empty()) throw DriverError("'" + path + "': " + err);
          if (n == "position") o->transform().setPosition(x);
          else o->transform().setEuler(x);
          return;
        }
        if (n == "tag" || n == "name") {
          if (!v.is_string()) throw DriverError("'" + path + "' takes a text");
          const std::string& t = v.get_ref<const std::string&>();
          if (n == "name" && (t.empty() || t.find('/') != std::string::npos))
            throw DriverError("'" + path + "': an object name is a non-empty text without '/'");
          if (n == "tag") o->setTag(v);
          else o->setName(v);
          return;
        }
        if (n == "text") {
          auto* t = o->find<TextLabel>();
          if (!t) throw DriverError("'" + path + "': object " + o->path() + " has no text");
          t->text = v.is_string() ? v.get<std::string>() : v.dump();
          return;
        }
        if (n == "interactable") {
          auto* b = o->find<PushButton>();
          if (!b) throw DriverError("'" + path + "': object " + o->path() + " has no button");
          b->interactable = toBool(v, path);
          return;
        }
        if (n == "value") {
          auto* s = o->find<Slider>();
          if (!s) throw DriverError("'" + path + "': object " + o->path() + " has no slider");
          std::string err = assignScalar(&s->value, describe<float>(), v);
          if (!err.empty()) throw DriverError("'" + path + "': " + err);
          return;
        }
        if (n == "color") {
          Color c;
          std::string err = assignScalar(&c, describe<Color>(), v);
          if (!err.empty()) throw DriverError("'" + path + "': " + err);
          if (auto* pic = o->find<Picture>()) pic->color = c;
          else if (auto* t = o->find<TextLabel>()) t->color = c;
          else throw DriverError("'" + path + "': object " + o->path() + " has no image or text");
          return;
        }
        if (base.kind != PathValue::Comp)
          throw DriverError("'" + path + "': cannot set ." + n + " of object " + o->path());
      }
    }
  }
  // A field slot.
  PathValue target = hasLast ? step(cur, last, path) : cur;
  if (target.kind != PathValue::Slot) throw DriverError("'" + path + "' is not a settable field");
  const TypeDesc* t = target.type;
  switch (t->kind) {
    case ValueKind::Object:
    case ValueKind::Transform:
    case ValueKind::Component: {
      SceneObject* o = objectFromValue(v, path);
      void* ptr = nullptr;
      if (o) {
        if (t->kind == ValueKind::Object) ptr = o;
        else if (t->kind == ValueKind::Transform) ptr = &o->transform();
        else {
          ptr = o->findByType(t->refTypeName());
          if (!ptr) throw DriverError("'" + path + "': object " + o->path() + " has no " + std::string(t->refTypeName()));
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
      if (t->kind == ValueKind::Float && v.is_number()) value = v.get<double>();
      std::string err = assignScalar(target.slot, t, value);
      if (!err.empty()) throw DriverError("'" + path + "': " + err);
    }
  }
}

}  // namespace sc

// The driver's built-in commands: one table of name, usage, word counts and handler.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.hpp"
#include "engine/driver/Driver.hpp"
#include "engine/driver/DriverPaths.hpp"
#include "engine/services/ManualClock.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/PushButton.hpp"
#include "platform/Services.hpp"

namespace sc {

using nlohmann::json;

namespace {

using Args = std::vector<std::string>;

std::string platformName(PlatformKind k) {
  switch (k) {
    case PlatformKind::Android:
      return "android";
    case PlatformKind::Other:
      return "other";
    case PlatformKind::Editor:
      return "editor";
  }
  // Reached only by a value outside the enumerators; the switch has no default.
  return "other";
}

std::string clockText(const LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  // The fields are zero-padded into the form that the clock command's usage asks for, such as
  // 2001-02-03T04:05:06.
  return buf;
}

json sceneName(DriverHost& host) {
  std::string s = host.runtime().current();
  // An empty current scene name is printed as JSON null, not as an empty string.
  return s.empty() ? json(nullptr) : json(s);
}

// Frames and seconds are counts: non-negative and within 64 bits.
constexpr int64_t kMaxCount = INT64_MAX;

// A path argument may come in parentheses.
std::string unwrap(const std::string& s) {
  // Only the outer pair goes: "(/A B)" becomes "/A B", and text without both parentheses comes
  // back unchanged.
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') return s.substr(1, s.size() - 2);
  return s;
}

// Turns the script's word into the type that the method declares, or throws a DriverError that
// names the method. Numbers are read from the raw word with their range checks; the other kinds
// use the parsed value.
Arg argFor(const MethodInfo& m, const std::string& text) {
  json v = parseValueText(text);
  switch (m.arg) {
    case ArgKind::None:
      throw DriverError("method '" + m.name + "' takes no argument");
    case ArgKind::Int:
      return static_cast<int32_t>(
          wholeArg(text, "the argument of method '" + m.name + "'", INT32_MIN, INT32_MAX));
    case ArgKind::Float:
      return static_cast<float>(
          numberArg(text, "the argument of method '" + m.name + "'", -FLT_MAX, FLT_MAX));
    case ArgKind::Bool:
      if (!v.is_boolean()) throw DriverError("method '" + m.name + "' takes true or false");
      return v.get<bool>();
    case ArgKind::String:
      // Any other value is passed as its JSON text, so a parsed number 5 reaches the method as
      // "5".
      if (!v.is_string()) return v.dump();
      return v.get<std::string>();
    case ArgKind::Object:
    case ArgKind::Component: {
      // References arrive from the parser as a JSON object with a "path" key; anything else is
      // refused before the lookup.
      if (!v.is_object() || !v.contains("path")) throw DriverError("method '" + m.name + "' takes (PATH)");
      PathValue r = resolveRef(v["path"].get<std::string>());
      SceneObject* o = r.object;
      if (!o) throw DriverError("(" + v["path"].get<std::string>() + ") names no object");
      // An Object parameter takes the object itself, while a Component parameter goes on to look
      // for the declared type on it.
      if (m.arg == ArgKind::Object) return o;
      Component* c = o->findByType(m.argTypeName());
      if (!c) throw DriverError("object " + o->path() + " has no " + std::string(m.argTypeName()));
      return c;
    }
  }
  return {};
}

// The public method `method` of what `ref` names (a component, or the first component of an object that has
// it); `c` gets the component it runs on.
const MethodInfo& methodAt(const std::string& ref, const std::string& method, bool withArg, Component*& c) {
  // A component reference settles which component is used. An object reference tries its
  // components in order and stops at the first whose type has the method. In both cases `m` stays
  // null when nothing matches, which the check at the end reports.
  PathValue r = resolveRef(ref);
  const MethodInfo* m = nullptr;
  c = nullptr;
  if (r.kind == PathValue::Comp) {
    c = r.component;
    m = TypeRegistry::instance().find(c->typeName())->method(method, withArg);
  } else if (r.kind == PathValue::Object) {
    for (auto& comp : r.object->components()) {
      const TypeInfo* t = TypeRegistry::instance().find(comp->typeName());
      // The assignment inside the condition is intended: it keeps the match for use after the
      // loop.
      if (t && (m = t->method(method, withArg))) {
        c = comp.get();
        break;
      }
    }
  } else {
    throw DriverError("'" + ref + "' names no component");
  }
  if (!m) throw DriverError("'" + ref + "' has no public method '" + method + "'");
  return *m;
}

// The values `get` reads from the services rather than the scene, by their whole path.
struct ServiceValue {
  const char* path;
  json (*read)(DriverHost& host);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// the table.
const ServiceValue kServiceValues[] = {
    {"audio.volume", [](DriverHost&) { return floatJson(sc::audio().volume()); }},
    {"audio.music", [](DriverHost&) { return floatJson(sc::audio().musicVolume()); }},
    {"audio.effects", [](DriverHost&) { return floatJson(sc::audio().effectsVolume()); }},
    {"screen.fullscreen", [](DriverHost&) { return json(sc::screen().fullScreen()); }},
    {"screen.share", [](DriverHost&) { return floatJson(sc::screen().pictureShare()); }},
    {"time.scale", [](DriverHost& host) { return floatJson(host.runtime().timeScale()); }},
    {"time.game", [](DriverHost& host) { return json(host.runtime().gameTime()); }},
    {"screen.requested",
     [](DriverHost&) {
       auto r = sc::screen().lastRequest();
       // Null tells a script that no request is there to report, as opposed to a request with some
       // size.
       return r ? json::array({r->width, r->height, r->fullscreen}) : json(nullptr);
     }},
};

json cmdRun(Driver& d, DriverHost& host, const Args& a) {
  const double fps = host.fps();
  // The frame count must stay a 64-bit count; 2^63 itself is the first double past it.
  double s = numberArg(a[0], "SECONDS", 0, std::nextafter(static_cast<double>(kMaxCount), 0.0) / fps);
  // Rounds to the nearest whole frame: at 60 frames per second, 1.5 seconds runs 90 frames and
  // 0.01 seconds (0.6 of a frame) runs one.
  d.frames(static_cast<int64_t>(std::llround(s * fps)));
  return nullptr;
}

json cmdFrames(Driver& d, DriverHost&, const Args& a) {
  d.frames(wholeArg(a[0], "N", 0, kMaxCount));
  return nullptr;
}

json cmdLoad(Driver&, DriverHost& host, const Args& a) {
  // The commit comes before the load, so pending writes are already committed if the load throws.
  host.commitStore();
  host.runtime().loadNow(a[0]);
  return nullptr;
}

json cmdScene(Driver&, DriverHost& host, const Args&) { return {{"scene", sceneName(host)}}; }

json cmdCall(Driver&, DriverHost&, const Args& a) {
  const std::string& target = a[0];
  // The last '.' splits reference from method: "(/A/B).Open" gives "(/A/B)" and "Open". A last '.'
  // before the closing parenthesis belongs to an object's name, so "(/A/B.x)" names no method and
  // gets the usage error.
  size_t dot = target.rfind('.');
  size_t close = target.rfind(')');
  if (dot == std::string::npos || (close != std::string::npos && dot < close))
    throw DriverError("usage: call REF.METHOD [ARG]");
  std::string ref = target.substr(0, dot), method = target.substr(dot + 1);
  Component* c = nullptr;
  // Whether an argument was given is part of the lookup, so methodAt is told before the argument's
  // text is converted.
  const MethodInfo& m = methodAt(ref, method, a.size() == 2, c);
  Arg arg;
  if (a.size() == 2)
    arg = argFor(m, a[1]);
  else if (m.arg != ArgKind::None)
    throw DriverError("method '" + method + "' needs an argument");
  m.invoke(c, arg);
  return nullptr;
}

json cmdGet(Driver&, DriverHost& host, const Args& a) {
  const std::string& p = a[0];
  // Service values are tried first and need the whole path to match; every other path is walked
  // through the scene.
  for (const ServiceValue& s : kServiceValues)
    if (p == s.path) return {{"get", p}, {"value", s.read(host)}};
  return {{"get", p}, {"value", printValue(walkPath(p))}};
}

json cmdSet(Driver&, DriverHost&, const Args& a) {
  writePath(a[0], a[1]);
  return nullptr;
}

json cmdStore(Driver&, DriverHost&, const Args& a) {
  std::string key = a[0];
  // split() leaves the quotes on a word, so a quoted key is parsed to get the bare text, which may
  // hold spaces.
  if (key.size() >= 2 && key.front() == '"') key = parseValueText(key).get<std::string>();
  if (a.size() == 2) {
    json v = parseValueText(a[1]);
    // The type test comes first, so a floating-point value is refused instead of being cut to a
    // whole number.
    if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
      throw DriverError("store values are 32-bit whole numbers");
    sc::store().writeInt(key, static_cast<int32_t>(v.get<int64_t>()));
    return nullptr;
  }
  return {{"store", key}, {"value", sc::store().readInt(key)}};
}

json cmdEnter(Driver&, DriverHost& host, const Args& a) {
  const std::string inner = unwrap(a[0]);
  // The parentheses are dropped only around a path that starts with '/'. Any other reference goes
  // to resolveRef as it was typed.
  PathValue t = resolveRef(!inner.empty() && inner.front() == '/' ? inner : a[0]);
  if (!t.object) throw DriverError("'" + a[0] + "' names no object");
  SceneObject* other = nullptr;
  // front() needs a non-empty word, and split() never yields an empty one. A word in parentheses
  // is a path; any other word is a tag, for which the first shown object in scene order is taken.
  if (a[1].front() == '(') {
    other = resolveRef(unwrap(a[1])).object;
  } else {
    for (auto* o : host.runtime().scene()->objects())
      if (o->tag() == a[1] && o->shown()) {
        other = o;
        break;
      }
    if (!other) throw DriverError("no shown object has the tag '" + a[1] + "'");
  }
  if (!other) throw DriverError("'" + a[1] + "' names no object");
  Contact contact{other->find<BoxVolume>(), other};
  // Neither object is moved here: the contact is handed straight to the runtime, and its answer is
  // printed, so an undelivered trigger is a result and not an error.
  bool delivered = host.runtime().deliverTrigger(t.object, contact);
  return {{"enter", t.object->path()}, {"delivered", delivered}};
}

json cmdPress(Driver&, DriverHost&, const Args& a) {
  PathValue t = resolveRef(unwrap(a[0]));
  if (!t.object) throw DriverError("'" + a[0] + "' names no object");
  auto* b = t.object->find<PushButton>();
  if (!b) throw DriverError("object " + t.object->path() + " has no button");
  // The result of click() is printed as it is; a press that returns false does not fail the line.
  return {{"press", t.object->path()}, {"clicked", b->click()}};
}

json cmdAxis(Driver&, DriverHost&, const Args& a) {
  double v = numberArg(a[2], "VALUE", -1, 1);
  // The script gives the control before the axis, while the call passes the axis first.
  sc::touch().setAxis(a[1], a[0], static_cast<float>(v));
  return nullptr;
}

json cmdClock(Driver&, DriverHost& host, const Args& a) {
  auto t = ManualClock::parse(a[0]);
  // A time that does not parse throws before the clock is touched, so the old time stays.
  if (!t) throw DriverError("'" + a[0] + "' is not a local time YYYY-MM-DDTHH:MM:SS");
  host.clock().set(*t);
  return nullptr;
}

json cmdNetwork(Driver&, DriverHost& host, const Args& a) {
  // Both words are checked, since the comparison below would take a misspelt "On" for off.
  if (a[0] != "on" && a[0] != "off") throw DriverError("usage: network on|off");
  host.setNetwork(a[0] == "on");
  return nullptr;
}

json cmdQuit(Driver&, DriverHost&, const Args& a) {
  // 0 to 255 is the range a POSIX exit status can carry; without a CODE the status is 0.
  int code = a.empty() ? 0 : static_cast<int>(wholeArg(a[0], "CODE", 0, 255));
  sc::app().quit(code);
  return nullptr;
}

json cmdDump(Driver&, DriverHost& host, const Args&) {
  // Starting from an object makes an empty store print as {} and not as null.
  json store = json::object();
  for (auto& [k, v] : host.storeSnapshot()) store[k] = v;
  return {{"dump",
           {{"scene", sceneName(host)},
            {"time", host.runtime().gameTime()},
            {"timeScale", floatJson(host.runtime().timeScale())},
            {"volume", floatJson(sc::audio().volume())},
            {"platform", platformName(sc::app().platform())},
            {"network", host.networkReachable()},
            {"clock", clockText(sc::localClock().now())},
            {"store", store}}}};
}

// A built-in command: its words after the name number from `least` to `most`, else its usage is the error.
struct Builtin {
  const char* name;
  const char* usage;
  // Both bounds are inclusive: 1 and 2 let `store` take a key alone or a key with a value.
  size_t least, most;
  json (*run)(Driver& d, DriverHost& host, const Args& a);
};

const Builtin kBuiltins[] = {
    {"run", "run SECONDS", 1, 1, cmdRun},
    {"frames", "frames N", 1, 1, cmdFrames},
    {"load", "load SCENE", 1, 1, cmdLoad},
    {"scene", "scene", 0, 0, cmdScene},
    {"call", "call REF.METHOD [ARG]", 1, 2, cmdCall},
    {"get", "get REF.PATH", 1, 1, cmdGet},
    {"set", "set REF.PATH VALUE", 2, 2, cmdSet},
    {"store", "store KEY [VALUE]", 1, 2, cmdStore},
    {"enter", "enter TARGET OTHER", 2, 2, cmdEnter},
    {"press", "press PATH", 1, 1, cmdPress},
    {"axis", "axis CONTROL AXIS VALUE", 3, 3, cmdAxis},
    {"clock", "clock YYYY-MM-DDTHH:MM:SS", 1, 1, cmdClock},
    {"network", "network on|off", 1, 1, cmdNetwork},
    {"quit", "quit [CODE]", 0, 1, cmdQuit},
    {"dump", "dump", 0, 0, cmdDump},
};

}  // namespace

// The handlers keep a reference to their table row, which is valid because kBuiltins has static
// storage. They also keep `this`, which is valid because the command table is a member of the
// driver.
void Driver::addBuiltins() {
  for (const Builtin& b : kBuiltins)
    addCommand(b.name, b.usage, [this, &b](const Args& a) -> json {
      // This check is what lets the handlers index their words freely. `set X` has one word where
      // two are needed, so it throws the usage text before cmdSet reads a[1].
      if (a.size() < b.least || a.size() > b.most) throw DriverError(std::string("usage: ") + b.usage);
      return b.run(*this, host_, a);
    });
}

}  // namespace sc

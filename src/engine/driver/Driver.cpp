#include "engine/driver/Driver.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/core/FloatText.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/driver/DriverPaths.hpp"
#include "engine/headless/HeadlessAudio.hpp"
#include "engine/headless/HeadlessScreen.hpp"
#include "engine/physics/TouchAxes.hpp"
#include "engine/services/ManualClock.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/PushButton.hpp"
#include "platform/Services.hpp"

namespace sc {

using nlohmann::json;

namespace {

std::string platformName(PlatformKind k) {
  switch (k) {
    case PlatformKind::Android: return "android";
    case PlatformKind::Other: return "other";
    case PlatformKind::Editor: return "editor";
  }
  return "other";
}

std::string clockText(const LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

void need(const std::vector<std::string>& a, size_t lo, size_t hi, const std::string& usage) {
  if (a.size() < lo || a.size() > hi) throw DriverError("usage: " + usage);
}

// Frames and seconds are counts: non-negative and within 64 bits.
constexpr int64_t kMaxCount = INT64_MAX;

// A path argument may come in parentheses.
std::string unwrap(const std::string& s) {
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') return s.substr(1, s.size() - 2);
  return s;
}

Arg argFor(const MethodInfo& m, const std::string& text) {
  json v = parseValueText(text);
  switch (m.arg) {
    case ArgKind::None: throw DriverError("method '" + m.name + "' takes no argument");
    case ArgKind::Int:
      return static_cast<int32_t>(wholeArg(text, "the argument of method '" + m.name + "'", INT32_MIN, INT32_MAX));
    case ArgKind::Float:
      return static_cast<float>(numberArg(text, "the argument of method '" + m.name + "'", -FLT_MAX, FLT_MAX));
    case ArgKind::Bool:
      if (!v.is_boolean()) throw DriverError("method '" + m.name + "' takes true or false");
      return v.get<bool>();
    case ArgKind::String:
      if (!v.is_string()) return v.dump();
      return v.get<std::string>();
    case ArgKind::Object:
    case ArgKind::Component: {
      if (!v.is_object() || !v.contains("path")) throw DriverError("method '" + m.name + "' takes (PATH)");
      PathValue r = resolveRef(v["path"].get<std::string>());
      SceneObject* o = r.object;
      if (!o) throw DriverError("(" + v["path"].get<std::string>() + ") names no object");
      if (m.arg == ArgKind::Object) return o;
      Component* c = o->findByType(m.argTypeName());
      if (!c) throw DriverError("object " + o->path() + " has no " + std::string(m.argTypeName()));
      return c;
    }
  }
  return {};
}

}  // namespace

int64_t wholeArg(const std::string& text, const std::string& what, int64_t lo, int64_t hi) {
  int64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  bool whole = !text.empty() && r.ptr == text.data() + text.size();
  if (!whole || r.ec != std::errc() || v < lo || v > hi)
    throw DriverError(what + " must be a whole number in " + std::to_string(lo) + ".." + std::to_string(hi) +
                      ", not '" + text + "'");
  return v;
}

double numberArg(const std::string& text, const std::string& what, double lo, double hi) {
  std::optional<double> parsed = text.empty() ? std::nullopt : parseNumber(text);
  double d = parsed.value_or(0);
  if (!parsed || !std::isfinite(d)) throw DriverError(what + " must be a number, not '" + text + "'");
  if (d < lo || d > hi) {
    char range[64];
    std::snprintf(range, sizeof range, "%g..%g", lo, hi);
    throw DriverError(what + " must lie in " + range + ", not " + text);
  }
  return d;
}

Driver::Driver(DriverHost& host, std::ostream& out) : host_(host), out_(out) {
  previousSink_ = eventSink();
  eventSink() = this;
  addBuiltins();
}

Driver::~Driver() {
  if (eventSink() == this) eventSink() = previousSink_;
}

void Driver::addCommand(const std::string& name, const std::string& usage, Command fn) {
  commands_[name] = Entry{usage, std::move(fn)};
}

void Driver::emit(const json& event) { print(event); }

void Driver::print(const json& j) {
  out_ << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  out_.flush();
}

bool Driver::quitRequested() const { return host_.quitRequested(); }
int Driver::quitCode() const { return host_.quitCode(); }

void Driver::frames(int64_t n) {
  float dt = 1.0f / static_cast<float>(host_.fps());
  for (int64_t i = 0; i < n && !quitRequested(); ++i) host_.frame(dt);
}

std::vector<std::string> Driver::split(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string w;
    int depth = 0;
    bool quoted = false;
    while (i < line.size()) {
      char c = line[i];
      if (quoted) {
        w += c;
        if (c == '\\' && i + 1 < line.size()) w += line[++i];
        else if (c == '"') quoted = false;
      } else if (c == '"') {
        quoted = true;
        w += c;
      } else if (c == '(' || c == '[') {
        ++depth;
        w += c;
      } else if (c == ')' || c == ']') {
        --depth;
        w += c;
      } else if (std::isspace(static_cast<unsigned char>(c)) && depth <= 0) {
        break;
      } else {
        w += c;
      }
      ++i;
    }
    if (quoted) throw DriverError("unterminated \"quoted text\"");
    if (depth > 0) throw DriverError("'(' without ')' or '[' without ']'");
    words.push_back(std::move(w));
  }
  return words;
}

bool Driver::runLine(const std::string& raw, int lineNo) {
  std::string line = raw;
  // '#' starts a comment outside quotes.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) {
      line.resize(i);
      break;
    }
  }
  try {
    auto words = split(line);
    if (words.empty()) return true;
    std::string cmd = words.front();
    words.erase(words.begin());
    auto it = commands_.find(cmd);
    if (it == commands_.end()) throw DriverError("unknown command '" + cmd + "'");
    json result = it->second.fn(words);
    if (!result.is_null()) print(result);
    return true;
  } catch (const DriverError& e) {
    print({{"error", e.what()}, {"line", lineNo}});
  } catch (const SceneError& e) {
    print({{"error", e.what()}, {"line", lineNo}});
  } catch (const std::exception& e) {
    print({{"error", std::string("failed: ") + e.what()}, {"line", lineNo}});
  }
  return false;
}

int Driver::runScript(std::istream& in) {
  std::string line;
  int n = 0;
  bool failed = false;
  while (!quitRequested() && std::getline(in, line)) {
    if (!runLine(line, ++n)) failed = true;
  }
  if (quitRequested()) return quitCode();
  return failed ? 1 : 0;
}

void Driver::addBuiltins() {
  auto& host = host_;
  addCommand("run", "run SECONDS", [this, &host](const std::vector<std::string>& a) -> json {
    need(a, 1, 1, "run SECONDS");
    const double fps = host.fps();
    // The frame count must stay a 64-bit count; 2^63 itself is the first double past it.
    double s = numberArg(a[0], "SECONDS", 0, std::nextafter(static_cast<double>(kMaxCount), 0.0) / fps);
    frames(static_cast<int64_t>(std::llround(s * fps)));
    return nullptr;
  });
  addCommand("frames", "frames N", [this](const std::vector<std::string>& a) -> json {
    need(a, 1, 1, "frames N");
    frames(wholeArg(a[0], "N", 0, kMaxCount));
    return nullptr;
  });
  addCommand("load", "load SCENE", [&host](const std::vector<std::string>& a) -> json {
    need(a, 1, 1, "load SCENE");
    host.commitStore();
    host.runtime().loadNow(a[0]);
    return nullptr;
  });
  addCommand("scene", "scene", [&host](const std::vector<std::string>& a) -> json {
    need(a, 0, 0, "scene");
    std::string s = host.runtime().current();
    return {{"scene", s.empty() ? json(nullptr) : json(s)}};
  });
  addCommand("call", "call REF.METHOD [ARG]", [](const std::vector<std::string>& a) -> json {
    need(a, 1, 2, "call REF.METHOD [ARG]");
    const std::string& target = a[0];
    size_t dot = target.rfind('.');
    size_t close = target.rfind(')');
    if (dot == std::string::npos || (close != std::string::npos && dot < close))
      throw DriverError("usage: call REF.METHOD [ARG]");
    std::string ref = target.substr(0, dot), method = target.substr(dot + 1);
    PathValue r = resolveRef(ref);
    Component* c = r.kind == PathValue::Comp ? r.component : nullptr;
    const MethodInfo* m = nullptr;
    if (c) {
      m = TypeRegistry::instance().find(c->typeName())->method(method, a.size() == 2);
    } else if (r.kind == PathValue::Object) {
      for (auto& comp : r.object->components()) {
        const TypeInfo* t = TypeRegistry::instance().find(comp->typeName());
        if (t && (m = t->method(method, a.size() == 2))) {
          c = comp.get();
          break;
        }
      }
    } else {
      throw DriverError("'" + ref + "' names no component");
    }
    if (!m) throw DriverError("'" + ref + "' has no public method '" + method + "'");
    Arg arg;
    if (a.size() == 2) arg = argFor(*m, a[1]);
    else if (m->arg != ArgKind::None) throw DriverError("method '" + method + "' needs an argument");
    m->invoke(c, arg);
    return nullptr;
  });
  addCommand("get", "get REF.PATH", [&host](const std::vector<std::string>& a) -> json {
    need(a, 1, 1, "get REF.PATH");
    const std::string& p = a[0];
    json v;
    if (p == "audio.volume") v = floatJson(sc::audio().volume());
    else if (p == "audio.music") v = floatJson(sc::audio().musicVolume());
    else if (p == "audio.effects") v = floatJson(sc::audio().effectsVolume());
    else if (p == "screen.fullscreen") v = sc::screen().fullScreen();
    else if (p == "screen.share") v = floatJson(sc::screen().pictureShare());
    else if (p == "time.scale") v = floatJson(host.runtime().timeScale());
    else if (p == "time.game") v = host.runtime().gameTime();
    else if (p == "screen.requested") {
      auto r = sc::screen().lastRequest();
      v = r ? json::array({r->width, r->height, r->fullscreen}) : json(nullptr);
    } else v = printValue(walkPath(p));
    return {{"get", p}, {"value", v}};
  });
  addCommand("set", "set REF.PATH VALUE", [](const std::vector<std::string>& a) -> json {
    need(a, 2, 2, "set REF.PATH VALUE");
    writePath(a[0], a[1]);
    return nullptr;
  });
  addCommand("store", "store KEY [VALUE]", [](const std::vector<std::string>& a) -> json {
    need(a, 1, 2, "store KEY [VALUE]");
    std::string key = a[0];
    if (key.size() >= 2 && key.front() == '"') key = parseValueText(key).get<std::string>();
    if (a.size() == 2) {
      json v = parseValueText(a[1]);
      if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
        throw DriverError("store values are 32-bit whole numbers");
      sc::store().writeInt(key, static_cast<int32_t>(v.get<int64_t>()));
      return nullptr;
    }
    return {{"store", key}, {"value", sc::store().readInt(key)}};
  });
  addCommand("enter", "enter TARGET OTHER", [&host](const std::vector<std::string>& a) -> json {
    need(a, 2, 2, "enter TARGET OTHER");
    const std::string inner = unwrap(a[0]);
    PathValue t = resolveRef(!inner.empty() && inner.front() == '/' ? inner : a[0]);
    if (!t.object) throw DriverError("'" + a[0] + "' names no object");
    SceneObject* other = nullptr;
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
    bool delivered = host.runtime().deliverTrigger(t.object, contact);
    return {{"enter", t.object->path()}, {"delivered", delivered}};
  });
  addCommand("press", "press PATH", [](const std::vector<std::string>& a) -> json {
    need(a, 1, 1, "press PATH");
    PathValue t = resolveRef(unwrap(a[0]));
    if (!t.object) throw DriverError("'" + a[0] + "' names no object");
    auto* b = t.object->find<PushButton>();
    if (!b) throw DriverError("object " + t.object->path() + " has no button");
    return {{"press", t.object->path()}, {"clicked", b->click()}};
  });
  addCommand("axis", "axis CONTROL AXIS VALUE", [](const std::vector<std::string>& a) -> json {
    need(a, 3, 3, "axis CONTROL AXIS VALUE");
    double v = numberArg(a[2], "VALUE", -1, 1);
    sc::touch().setAxis(a[1], a[0], static_cast<float>(v));
    return nullptr;
  });
  addCommand("clock", "clock YYYY-MM-DDTHH:MM:SS", [&host](const std::vector<std::string>& a) -> json {
    need(a, 1, 1, "clock YYYY-MM-DDTHH:MM:SS");
    auto t = ManualClock::parse(a[0]);
    if (!t) throw DriverError("'" + a[0] + "' is not a local time YYYY-MM-DDTHH:MM:SS");
    host.clock().set(*t);
    return nullptr;
  });
  addCommand("network", "network on|off", [&host](const std::vector<std::string>& a) -> json {
    need(a, 1, 1, "network on|off");
    if (a[0] != "on" && a[0] != "off") throw DriverError("usage: network on|off");
    host.setNetwork(a[0] == "on");
    return nullptr;
  });
  addCommand("quit", "quit [CODE]", [](const std::vector<std::string>& a) -> json {
    need(a, 0, 1, "quit [CODE]");
    int code = a.empty() ? 0 : static_cast<int>(wholeArg(a[0], "CODE", 0, 255));
    sc::app().quit(code);
    return nullptr;
  });
  addCommand("dump", "dump", [&host](const std::vector<std::string>& a) -> json {
    need(a, 0, 0, "dump");
    json store = json::object();
    for (auto& [k, v] : host.storeSnapshot()) store[k] = v;
    std::string s = host.runtime().current();
    return {{"dump",
             {{"scene", s.empty() ? json(nullptr) : json(s)},
              {"time", host.runtime().gameTime()},
              {"timeScale", floatJson(host.runtime().timeScale())},
              {"volume", floatJson(sc::audio().volume())},
              {"platform", platformName(sc::app().platform())},
              {"network", host.networkReachable()},
              {"clock", clockText(sc::localClock().now())},
              {"store", store}}}};
  });
}

}  // namespace sc

// Mutations that know what a scene file is: they empty references and make
// prefabs multiply, which random byte changes almost never do to a file
// that must stay valid JSON. Used by the scene fuzzer beside libFuzzer's own.
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzTargets.hpp"
#include "engine/scene/JsonLimits.hpp"

namespace sc::fuzz {

namespace {

using nlohmann::json;
using Rng = std::minstd_rand;

size_t pick(Rng& rng, size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

// Every object of the scene (prefabs included), depth first.
void collectObjects(json& o, std::vector<json*>& out) {
  if (!o.is_object()) return;
  out.push_back(&o);
  if (o.contains("children") && o["children"].is_array())
    for (json& c : o["children"]) collectObjects(c, out);
}

std::vector<json*> objectsOf(json& doc) {
  std::vector<json*> out;
  if (doc.contains("objects") && doc["objects"].is_array())
    for (json& o : doc["objects"]) collectObjects(o, out);
  if (doc.contains("prefabs") && doc["prefabs"].is_object())
    for (auto& [name, p] : doc["prefabs"].items()) collectObjects(p, out);
  return out;
}

// A component field that may hold a reference: a path, an asset's name, a binding, or a list.
bool mayBeReference(const json& v) {
  return v.is_string() || v.is_array() || (v.is_object() && v.contains("target"));
}

// Sets one reference-like field of one component to none, or every entry of a list.
bool emptyAReference(json& doc, Rng& rng) {
  std::vector<std::pair<json*, std::string>> fields;
  for (json* o : objectsOf(doc)) {
    if (!o->contains("components") || !(*o)["components"].is_array()) continue;
    for (json& c : (*o)["components"]) {
      if (!c.is_object()) continue;
      for (auto& [key, v] : c.items())
        if (key != "type" && mayBeReference(v)) fields.emplace_back(&c, key);
    }
  }
  if (fields.empty()) return false;
  auto& [component, key] = fields[pick(rng, fields.size())];
  json& v = (*component)[key];
  if (v.is_array() && !v.empty() && rng() % 2) {
    for (json& e : v) e = nullptr;
  } else if (v.is_array() && !v.empty()) {
    v[pick(rng, v.size())] = nullptr;
  } else {
    v = nullptr;
  }
  return true;
}

// The newest prefab this mutation made ("Times<n>" with the largest n); empty when none.
std::string newestMultiplier(const json& prefabs) {
  std::string best;
  long most = -1;
  for (auto& [name, p] : prefabs.items()) {
    if (name.rfind("Times", 0) != 0) continue;
    const long n = std::strtol(name.c_str() + 5, nullptr, 10);
    if (n > most) {
      most = n;
      best = name;
    }
  }
  return best;
}

// Makes an object multiply: a new prefab holding `fan` uses of a prefab made from the object
// (or of an existing prefab, most often the newest multiplier), used where that one was, so
// that applied again it multiplies again.
bool multiplyPrefabs(json& doc, Rng& rng) {
  if (!doc.is_object()) return false;
  if (!doc.contains("prefabs") || !doc["prefabs"].is_object()) doc["prefabs"] = json::object();
  json& prefabs = doc["prefabs"];
  std::string below = rng() % 4 ? newestMultiplier(prefabs) : std::string();
  if (below.empty() && !prefabs.empty() && rng() % 2) {
    auto it = prefabs.begin();
    std::advance(it, static_cast<long>(pick(rng, prefabs.size())));
    below = it.key();
  } else if (below.empty()) {
    if (!doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].empty()) return false;
    json& o = doc["objects"][pick(rng, doc["objects"].size())];
    if (!o.is_object()) return false;
    below = "Made" + std::to_string(prefabs.size());
    prefabs[below] = o;
  }
  const std::string above = "Times" + std::to_string(prefabs.size());
  json uses = json::array();
  const size_t fan = 2 + pick(rng, 3);
  for (size_t i = 0; i < fan; ++i) uses.push_back({{"prefab", below}, {"name", "U" + std::to_string(i)}});
  prefabs[above] = {{"name", "M"}, {"children", uses}};
  if (!doc.contains("objects") || !doc["objects"].is_array()) doc["objects"] = json::array();
  json& objects = doc["objects"];
  const json use = {{"prefab", above}, {"name", "Many" + std::to_string(objects.size())}};
  for (json& o : objects) {
    if (o.is_object() && o.contains("prefab") && o["prefab"] == below) {
      o = use;
      return true;
    }
  }
  if (!objects.empty() && rng() % 2)
    objects[pick(rng, objects.size())] = use;
  else
    objects.push_back(use);
  return true;
}

}  // namespace

size_t sceneFileMutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed,
                       size_t (*fallback)(uint8_t*, size_t, size_t)) {
  Rng rng(seed);
  // Most mutations stay libFuzzer's own; one in three knows the scene format.
  if (rng() % 3 != 0) return fallback(data, size, maxSize);
  json doc;
  JsonFault fault;
  if (!parseJsonBounded(std::string_view(reinterpret_cast<const char*>(data), size), doc, fault) ||
      !doc.is_object())
    return fallback(data, size, maxSize);
  const bool changed = rng() % 2 ? emptyAReference(doc, rng) : multiplyPrefabs(doc, rng);
  if (!changed) return fallback(data, size, maxSize);
  const std::string text = doc.dump();
  if (text.size() > maxSize) return fallback(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace sc::fuzz

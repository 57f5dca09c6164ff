#pragma once
// The real scene files, as JSON that a test may adjust before loading.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace sc::test {

/// scenes/<name>.json beside the program in the build tree (hand-written or generated).
inline nlohmann::json sceneDoc(const std::string& name) {
  std::ifstream in(std::filesystem::path(SANTA_BINARY).parent_path() / "scenes" / (name + ".json"));
  if (!in) throw std::runtime_error("cannot read scenes/" + name + ".json");
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str());
}

/// The object at "/A/B" in a scene document; throws when missing.
inline nlohmann::json& objectAt(nlohmann::json& doc, const std::string& path) {
  nlohmann::json* list = &doc["objects"];
  nlohmann::json* found = nullptr;
  size_t pos = 1;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    std::string name = path.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    found = nullptr;
    for (auto& o : *list)
      if (o["name"] == name) found = &o;
    if (!found) throw std::runtime_error("no object " + path + " in the scene document");
    if (next == std::string::npos) break;
    list = &(*found)["children"];
    pos = next + 1;
  }
  return *found;
}

}  // namespace sc::test

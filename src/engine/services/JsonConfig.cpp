/*
 * Reads a flat JSON object of text settings and either returns a complete JsonConfig or null with
 * a message in error. load() only fetches the bytes; parse() does the checking, in the order
 * syntax and limits, top-level type, repeated keys, value types, and stops at the first fault.
 */
#include "engine/services/JsonConfig.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonLimits.hpp"

namespace sc {

std::unique_ptr<JsonConfig> JsonConfig::load(const std::string& path, std::string& error) {
  std::error_code ec;
  // Tested first because opening a directory as a stream can succeed on some systems and fail only
  // on reading. A missing path gives false here and is reported by the open below.
  if (std::filesystem::is_directory(path, ec)) {
    error = "configuration file " + path + " is a directory";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open configuration file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) {
    error = "cannot read configuration file " + path;
    return nullptr;
  }
  return parse(content.str(), "configuration file " + path, error);
}

std::unique_ptr<JsonConfig> JsonConfig::parse(std::string_view content, std::string_view origin,
                                              std::string& error) {
  const std::string where(origin);
  // The parser keeps the last of repeated keys silently; a repeated setting
  // is almost always an editing slip, so it is an error here.
  std::set<std::string> seen;
  std::string duplicate;
  auto watchKeys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    // Depth 1 restricts the check to the top-level object's own keys. With {"a": "1", "a": "2"}
    // the second insert fails and duplicate becomes "a"; later repeats do not replace it.
    if (event == nlohmann::json::parse_event_t::key && depth == 1 && parsed.is_string()) {
      const std::string& key = parsed.get_ref<const std::string&>();
      if (!seen.insert(key).second && duplicate.empty()) duplicate = key;
    }
    // True keeps every element, so the callback observes the parse without altering root.
    return true;
  };
  nlohmann::json root;
  JsonFault fault;
  if (!parseJsonBounded(content, root, fault, watchKeys)) {
    // A syntax fault already reads "parse error at line L, column C: ..."; the limits give only the place.
    if (fault.what.rfind("parse error", 0) == 0) {
      error = where + ": " + fault.what;
    } else {
      auto [line, col] = lineColumnAt(content, fault.offset);
      error =
          where + ": at line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + fault.what;
    }
    return nullptr;
  }
  if (!root.is_object()) {
    error = where + ": the top level must be an object of text settings, found " + root.type_name();
    return nullptr;
  }
  // Must come from the callback's record, since root by now holds a single entry per key.
  if (!duplicate.empty()) {
    error = where + ": setting \"" + duplicate + "\" appears more than once";
    return nullptr;
  }
  Values values;
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (!it.value().is_string()) {
      error = where + ": setting \"" + it.key() + "\" must be a text, found " + it.value().type_name();
      return nullptr;
    }
    values.emplace(it.key(), it.value().get<std::string>());
  }
  return std::make_unique<JsonConfig>(std::move(values));
}

// A missing key and one set to an empty text both give an empty string; has() tells them apart.
std::string JsonConfig::text(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

}  // namespace sc

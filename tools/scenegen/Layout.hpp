#pragma once
// Reading the layout files: values with the file and the place they came
// from, so a bad entry is reported as "town.json: roads[3].width: ...".

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Geometry.hpp"

namespace scenegen {

using json = nlohmann::ordered_json;

/// A fault in a layout file, naming the file and the place in it.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A JSON value together with where it sits ("town.json: roads[3]").
class Node {
 public:
  Node(const json& v, std::string where) : v_(&v), where_(std::move(where)) {}

  const json& value() const { return *v_; }
  const std::string& where() const { return where_; }
  [[noreturn]] void fail(const std::string& what) const { throw LayoutError(where_ + ": " + what); }

  bool has(const char* key) const { return v_->is_object() && v_->contains(key); }
  /// Member `key`; fails when missing.
  Node at(const char* key) const;
  /// Entry `i` of a list.
  Node at(size_t i) const;
  /// The entries of a list; fails when this is not a list.
  std::vector<Node> list() const;
  /// The entries of a list member, or none when the member is missing.
  std::vector<Node> listOr(const char* key) const;

  double number() const;
  double number(const char* key) const { return at(key).number(); }
  double numberOr(const char* key, double fallback) const { return has(key) ? number(key) : fallback; }
  /// A positive number.
  double positive(const char* key) const;
  int integer() const;
  int integer(const char* key) const { return at(key).integer(); }
  int integerOr(const char* key, int fallback) const { return has(key) ? integer(key) : fallback; }
  std::string text() const;
  std::string text(const char* key) const { return at(key).text(); }
  std::string textOr(const char* key, const std::string& fallback) const {
    return has(key) ? text(key) : fallback;
  }
  bool flagOr(const char* key, bool fallback) const;
  /// [x, z]
  P2 point() const;
  P2 point(const char* key) const { return at(key).point(); }
  /// [x, y, z]
  V3 vec3() const;
  V3 vec3(const char* key) const { return at(key).vec3(); }
  V3 vec3Or(const char* key, V3 fallback) const { return has(key) ? vec3(key) : fallback; }
  /// One of `options`.
  std::string choice(const char* key, const std::vector<std::string>& options) const;

 private:
  const json* v_;
  std::string where_;
};

/// Reads and parses a JSON file; the error names the file and the line.
json readJsonFile(const std::string& path);

}  // namespace scenegen

/*
 * Implements checked access to parsed JSON, so that a bad layout entry stops the run with a
 * message naming its place. Each step down through at() or list() yields a Node with a longer
 * path, and the typed readers test the value before converting it. Nodes point into the document
 * without owning it, so it must outlive them.
 */
#include "Layout.hpp"

#include <fstream>
#include <sstream>

namespace scenegen {

Node Node::at(const char* key) const {
  if (!v_->is_object()) fail("expected an object");
  auto it = v_->find(key);
  if (it == v_->end()) fail(std::string("missing '") + key + "'");
  return Node(*it, where_ + "." + key);
}

Node Node::at(size_t i) const {
  if (!v_->is_array() || i >= v_->size()) fail("expected a list with an entry " + std::to_string(i));
  return Node((*v_)[i], where_ + "[" + std::to_string(i) + "]");
}

std::vector<Node> Node::list() const {
  if (!v_->is_array()) fail("expected a list");
  std::vector<Node> out;
  for (size_t i = 0; i < v_->size(); ++i) out.emplace_back((*v_)[i], where_ + "[" + std::to_string(i) + "]");
  return out;
}

std::vector<Node> Node::listOr(const char* key) const {
  // Only a missing member counts as empty; one that is present but not a list still fails.
  if (!has(key)) return {};
  return at(key).list();
}

double Node::number() const {
  if (!v_->is_number()) fail("expected a number");
  double d = v_->get<double>();
  if (!std::isfinite(d)) fail("expected a finite number");
  return d;
}

double Node::positive(const char* key) const {
  double d = number(key);
  // Goes through at(key) so the error names the member and not its parent.
  if (!(d > 0)) at(key).fail("must be above 0");
  return d;
}

int Node::integer() const {
  // A number written as 3.0 is stored as floating point and is refused here.
  if (!v_->is_number_integer()) fail("expected a whole number");
  return v_->get<int>();
}

std::string Node::text() const {
  if (!v_->is_string()) fail("expected a text");
  return v_->get<std::string>();
}

bool Node::flagOr(const char* key, bool fallback) const {
  if (!has(key)) return fallback;
  Node n = at(key);
  // A 0, 1 or "true" is an error and does not fall back to the default.
  if (!n.value().is_boolean()) n.fail("expected true or false");
  return n.value().get<bool>();
}

P2 Node::point() const {
  if (!v_->is_array() || v_->size() != 2) fail("expected [x, z]");
  // A plain 0 could also be a null key pointer, so size_t{0} picks the overload that takes an
  // index.
  return {at(size_t{0}).number(), at(size_t{1}).number()};
}

V3 Node::vec3() const {
  if (!v_->is_array() || v_->size() != 3) fail("expected [x, y, z]");
  return {at(size_t{0}).number(), at(size_t{1}).number(), at(size_t{2}).number()};
}

std::string Node::choice(const char* key, const std::vector<std::string>& options) const {
  std::string s = text(key);
  for (auto& o : options)
    if (o == s) return s;
  std::string all;
  for (auto& o : options) all += (all.empty() ? "" : ", ") + o;
  // fail() never returns, so no return is needed after it.
  at(key).fail("'" + s + "' is not one of " + all);
}

json readJsonFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw LayoutError(path + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    // The nullptr means no filter callback, and the true keeps exceptions on, which the catch
    // below relies on.
    return json::parse(ss.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    throw LayoutError(path + ": not valid JSON: " + e.what());
  }
}

}  // namespace scenegen

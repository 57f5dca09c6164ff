/*
 * Expands the "include" objects of a scene template into full objects. readTemplate loads the file
 * through the cache in Definitions and walks its objects; each include copies a named definition,
 * fills in its "$name" texts, expands the includes inside it, and finally lays the include's own
 * keys over the result. A Scope travels down the recursion with the current file, the values and
 * the chain of open includes. Entries added by an include may use "before" to choose their
 * position, and a last check rejects any "before" that placed nothing.
 */
#include "Includes.hpp"

#include <cctype>
#include <vector>

namespace scenegen {

namespace {

// Cycles are caught separately by name; this limits long chains in which no definition repeats.
constexpr size_t kMaxDepth = 32;

// Where the objects being expanded are written, and the values their "$name" texts take.
struct Scope {
  // Also the file searched for a definition when an include gives no "from".
  std::string file;
  json args = json::object();
  std::vector<std::string> chain;  // "file:Name" of every include being expanded, outermost first
};

// The cast matters: isalnum is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The result refers into `args` and lives only as long as it does. The check comes first because
// [] on a const json object must not be given a missing key.
const json& argument(const json& args, const std::string& name, const std::string& where) {
  if (!args.contains(name))
    throw LayoutError(where + ": no value for '$" + name + "' (give it in the include's \"with\")");
  return args[name];
}

// Replaces every "$name" in the texts of `v`: a text that is only "$name" takes the value
// whatever its kind, one inside a longer text takes a text or a number.
void substitute(json& v, const json& args, const std::string& where) {
  if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i) substitute(v[i], args, where + "[" + std::to_string(i) + "]");
    return;
  }
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) substitute(it.value(), args, where + "." + it.key());
    return;
  }
  if (!v.is_string()) return;
  const std::string s = v.get<std::string>();
  if (s.find('$') == std::string::npos) return;
  // Finds where a name starting at index 1 would end. "$size" is used up entirely, so the value
  // keeps its kind, a list for instance; "$a-$b" stops at index 2 and is built up piece by piece
  // below.
  size_t end = 1;
  while (end < s.size() && nameChar(s[end])) ++end;
  if (s[0] == '$' && end > 1 && end == s.size()) {
    v = argument(args, s.substr(1), where);
    return;
  }
  std::string out;
  for (size_t i = 0; i < s.size();) {
    // A '$' with no name character after it is ordinary text. Digits count as name characters, so
    // "$5" asks for a value named "5".
    if (s[i] != '$' || i + 1 >= s.size() || !nameChar(s[i + 1])) {
      out += s[i++];
      continue;
    }
    size_t j = i + 1;
    while (j < s.size() && nameChar(s[j])) ++j;
    // The name runs as far as it can: "Lamp$n" with n = 3 gives "Lamp3", but "$n_left" looks up
    // "n_left". The inserted value is not scanned again.
    const json& a = argument(args, s.substr(i + 1, j - i - 1), where);
    if (a.is_string())
      out += a.get<std::string>();
    else if (a.is_number())
      out += a.dump();
    else
      throw LayoutError(where + ": '" + s.substr(i, j - i) +
                        "' stands inside a text, so its value must be a text or a number");
    i = j;
  }
  v = out;
}

// The index in `list` of the first entry whose `key` is `value`, counting `skip` matches first; -1 if none.
long find(const json& list, const char* key, const std::string& value, int skip = 0) {
  // `skip` drops only on a match, as the tests before it must pass first. With skip = 1 the first
  // match lowers it to 0 and the second is returned.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].is_object() && list[i].value(key, std::string()) == value && skip-- == 0)
      return static_cast<long>(i);
  return -1;
}

// Puts `entry` into `list` in front of the one whose `key` is its "before", or at the end.
void place(json& list, json entry, const char* key, const std::string& where) {
  if (!entry.contains("before")) {
    list.push_back(std::move(entry));
    return;
  }
  if (!entry["before"].is_string()) throw LayoutError(where + ".before: must name a " + key);
  const std::string before = entry["before"].get<std::string>();
  // Removed once read, since checkPlaced treats any "before" still in the finished objects as an
  // error.
  entry.erase("before");
  long at = find(list, key, before);
  if (at < 0) throw LayoutError(where + ".before: the included object has no " + key + " '" + before + "'");
  // Entries naming the same target keep their written order: A and then B, both before X, end up
  // as A, B, X.
  list.insert(list.begin() + at, std::move(entry));
}

void merge(json& base, const json& over, const std::string& where);

// Component n of a type in `over` merges with component n of that type in `base`.
void mergeComponents(json& base, const json& over, const std::string& where) {
  if (!over.is_array()) throw LayoutError(where + ": must be a list of components");
  std::map<std::string, int> seen;
  for (size_t j = 0; j < over.size(); ++j) {
    const std::string here = where + "[" + std::to_string(j) + "]";
    const json& c = over[j];
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      throw LayoutError(here + ": a component needs its \"type\"");
    const std::string type = c["type"].get<std::string>();
    // If the base has one Collider and `over` has two, the first merges with it; the second skips
    // that one, finds no other and is added.
    long at = find(base, "type", type, seen[type]++);
    if (at < 0) {
      place(base, c, "type", here);
      continue;
    }
    if (c.contains("before")) throw LayoutError(here + ".before: places only a component the include adds");
    // Each key replaces the old value whole; nested objects are not merged.
    for (auto it = c.begin(); it != c.end(); ++it) base[static_cast<size_t>(at)][it.key()] = it.value();
  }
}

void mergeChildren(json& base, const json& over, const std::string& where) {
  for (size_t j = 0; j < over.size(); ++j) {
    const std::string here = where + "[" + std::to_string(j) + "]";
    const json& c = over[j];
    if (!c.is_object()) {
      base.push_back(c);  // a generated-objects marker
      continue;
    }
    // Unlike components, children of the same name are not counted: each one merges with the first
    // match, which may be a child that `over` itself added earlier.
    long at = find(base, "name", c.value("name", std::string()));
    if (at < 0) {
      place(base, c, "name", here);
      continue;
    }
    if (c.contains("before")) throw LayoutError(here + ".before: places only a child the include adds");
    merge(base[static_cast<size_t>(at)], c, here);
  }
}

// Lays the keys of `over` over `base`; a key `base` has keeps its place.
void merge(json& base, const json& over, const std::string& where) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    const std::string& key = it.key();
    if (key == "components" || key == "children") {
      if (!it.value().is_array()) throw LayoutError(where + "." + key + ": must be a list");
      if (!base.contains(key)) base[key] = json::array();
      if (key == "components")
        mergeComponents(base[key], it.value(), where + "." + key);
      else
        mergeChildren(base[key], it.value(), where + "." + key);
    } else {
      base[key] = it.value();
    }
  }
}

json expandInclude(Definitions& defs, const json& inc, const std::string& where, const Scope& scope);

// Expands the includes in a list of objects; `placing` when it is an include's own children,
// whose entries may say where they go.
void expandList(Definitions& defs, json& list, const std::string& where, const Scope& scope, bool placing) {
  if (!list.is_array()) throw LayoutError(where + ": must be a list of objects");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string here = where + "[" + std::to_string(i) + "]";
    json& o = list[i];
    if (!o.is_object()) continue;
    // `inc` is this same object, so it is overwritten only after expandInclude has returned. A
    // "before" on the include survives the expansion, ready for place to use.
    if (o.contains("include"))
      o = expandInclude(defs, o, here, scope);
    else if (o.contains("children"))
      expandList(defs, o["children"], here + ".children", scope, placing);
    if (!placing && o.contains("before"))
      throw LayoutError(here + ".before: places only a child an include adds, in the include's own children");
  }
}

// A "before" left over was not used to place anything (a child added to an added child).
void checkPlaced(const json& list, const std::string& where) {
  // Runs on the fully expanded tree, and looks at components too, which expandList does not.
  for (size_t i = 0; i < list.size(); ++i) {
    const json& o = list[i];
    if (!o.is_object()) continue;
    const std::string here = where + "[" + std::to_string(i) + "]";
    if (o.contains("before")) throw LayoutError(here + ".before: places only what an include's own keys add");
    if (o.contains("components"))
      for (size_t k = 0; k < o["components"].size(); ++k)
        if (o["components"][k].is_object() && o["components"][k].contains("before"))
          throw LayoutError(here + ".components[" + std::to_string(k) +
                            "].before: places only what an include's own keys add");
    if (o.contains("children")) checkPlaced(o["children"], here + ".children");
  }
}

json expandInclude(Definitions& defs, const json& inc, const std::string& where, const Scope& scope) {
  if (!inc["include"].is_string() || inc["include"].get<std::string>().empty())
    throw LayoutError(where + ".include: must name a definition");
  const std::string name = inc["include"].get<std::string>();
  std::string from = scope.file;
  if (inc.contains("from")) {
    if (!inc["from"].is_string()) throw LayoutError(where + ".from: must name a file");
    from = inc["from"].get<std::string>();
  }
  // Starts from the values of the surrounding includes, so a definition sees them unless "with"
  // overrides them. The chain is a copy, so using a definition twice side by side is no cycle.
  Scope inner{from, scope.args, scope.chain};
  inner.chain.push_back(from + ":" + name);
  // Compares the newest link with those before it: Lamp, Pole, Lamp matches at i = 0 and reports
  // the whole loop.
  for (size_t i = 0; i + 1 < inner.chain.size(); ++i)
    if (inner.chain[i] == inner.chain.back()) {
      std::string cycle;
      for (size_t k = i; k < inner.chain.size(); ++k) cycle += (k > i ? " -> " : "") + inner.chain[k];
      throw LayoutError(where + ": include cycle: " + cycle);
    }
  if (inner.chain.size() > kMaxDepth)
    throw LayoutError(where + ": includes nest deeper than " + std::to_string(kMaxDepth));

  const json& doc = defs.file(from, where);
  if (!doc.contains("definitions") || !doc["definitions"].is_object() || !doc["definitions"].contains(name))
    throw LayoutError(where + ": " + from + " defines no '" + name + "'");
  if (inc.contains("with")) {
    if (!inc["with"].is_object()) throw LayoutError(where + ".with: must be an object of values");
    for (auto it = inc["with"].begin(); it != inc["with"].end(); ++it) inner.args[it.key()] = it.value();
  }
  const std::string defWhere = from + ": definitions." + name;
  // A copy, because the steps below change it and the cached file must serve later includes
  // unchanged.
  json body = doc["definitions"][name];
  if (!body.is_object()) throw LayoutError(defWhere + ": must be an object");
  // Done before nested includes are expanded, so a "$name" inside their "with" already has this
  // definition's value.
  substitute(body, inner.args, defWhere);
  if (body.contains("include"))
    body = expandInclude(defs, body, defWhere, inner);
  else if (body.contains("children"))
    expandList(defs, body["children"], defWhere + ".children", inner, false);

  json over = inc;
  for (const char* key : {"include", "from", "with"}) over.erase(key);
  // Uses `scope`, not `inner`: these children are written beside the include, so their files and
  // values are those of that place.
  if (over.contains("children")) expandList(defs, over["children"], where + ".children", scope, true);
  merge(body, over, where);
  return body;
}

}  // namespace

const json& Definitions::file(const std::string& name, const std::string& where) {
  auto it = files_.find(name);
  if (it != files_.end()) return it->second;
  // Only a bare file name passes: no separators and no leading dot. Templates go through the same
  // check.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
    throw LayoutError(where + ": include file '" + name + "' must be a file of the layout folder");
  const std::filesystem::path path = layout_ / name;
  if (!std::filesystem::is_regular_file(path))
    throw LayoutError(where + ": include file '" + name + "' not found in " + layout_.string());
  return files_.emplace(name, readJsonFile(path.string())).first->second;
}

json Definitions::readTemplate(const std::string& name) {
  // A copy, so the cached file keeps its "definitions" for includes that refer back to it while
  // `scene` is being changed.
  json scene = file(name, name);
  if (scene.contains("objects")) {
    Scope top;
    top.file = name;
    expandList(*this, scene["objects"], name + ": objects", top, false);
    checkPlaced(scene["objects"], name + ": objects");
  }
  scene.erase("definitions");
  return scene;
}

}  // namespace scenegen

#pragma once
// Templates made of definitions (docs/SCENES.md, "Definitions and includes"):
// an object written {"include": "CallPanel", "from": "gameplay.json",
// "with": {"canvas": "/Canvas"}, ...its own keys} in a list of objects or
// children becomes a copy of the definition "CallPanel" of gameplay.json
// (of the template itself without "from"), its "$canvas" texts replaced by
// the values of "with", and its own keys laid over it the way a prefab's
// are: components of one type merge field by field, children of one name
// merge, the rest is added (a child or component placed with "before"
// goes in front of the named one). A missing file, a name no file defines,
// an include that comes back to itself and a "$name" with no value stop the
// generation, naming the file and the place.

#include <filesystem>
#include <map>
#include <string>

#include "Layout.hpp"

namespace scenegen {

/// The definition files of a layout folder, each read once.
class Definitions {
 public:
  explicit Definitions(std::filesystem::path layout) : layout_(std::move(layout)) {}

  /// Reads the template `file` and replaces every include in its objects; the result has no
  /// "definitions".
  json readTemplate(const std::string& file);

  /// The file `file` of the layout folder, read on first use; `where` names the include that asks.
  const json& file(const std::string& file, const std::string& where);

 private:
  std::filesystem::path layout_;
  std::map<std::string, json> files_;
};

}  // namespace scenegen

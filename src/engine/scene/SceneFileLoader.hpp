#pragma once
// Builds scenes from JSON scene files. Every reference (objects, components,
// assets, button bindings) is resolved at load; anything that does not
// resolve is a SceneError naming the file, the place and the fault.
// The format is described in docs/SCENES.md.

#include <memory>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/scene/SceneError.hpp"

namespace sc {

class SceneFileLoader {
 public:
  /// Reads "<dir>/<name>.json" and builds the scene. Throws SceneError.
  std::unique_ptr<Scene> loadFile(const std::string& dir, const std::string& name);
  /// Builds a scene from JSON text; `fileLabel` names it in errors. Throws SceneError.
  std::unique_ptr<Scene> loadText(const std::string& name, const std::string& text,
                                  const std::string& fileLabel);
};

}  // namespace sc

#pragma once
#include <string_view>

#include "engine/core/Scene.hpp"

namespace sc {

/// Resolves an object path: "/A/B" from the scene root; "./A", "../A" or "A"
/// from `from` (a component's object). Null when nothing is there.
inline SceneObject* resolvePath(const Scene& scene, SceneObject* from, std::string_view path) {
  if (path.empty()) return nullptr;
  if (path.front() == '/') return scene.findPath(path);
  if (!from) return nullptr;
  if (path == ".") return from;
  return from->findChild(path);
}

}  // namespace sc

#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

class SceneObject;

/// A scene load asked for at the next frame start, polled once per frame.
class SceneLoadOp {
 public:
  virtual ~SceneLoadOp() = default;
  /// True once the new scene has replaced the old one.
  virtual bool done() const = 0;
};

/// Loading scenes by name and looking objects up.
class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  /// Loads scene `name`; it replaces the current one at the end of this frame.
  virtual void load(std::string_view name) = 0;
  /// Loads scene `name` on the main thread at the next frame start, where it replaces the
  /// current one; the caller keeps running this frame and polls the returned operation.
  virtual std::shared_ptr<SceneLoadOp> loadAtNextFrame(std::string_view name) = 0;
  /// Name of the scene now loaded ("" when none).
  virtual std::string current() const = 0;
  /// First shown object with `tag`, in scene order; null when none.
  virtual SceneObject* findByTag(std::string_view tag) const = 0;
  /// Every shown object with `tag`, in scene order.
  virtual std::vector<SceneObject*> findAllByTag(std::string_view tag) const = 0;
  /// Object at path "/A/B" in the current scene; null when none.
  virtual SceneObject* findPath(std::string_view path) const = 0;
};

}  // namespace sc

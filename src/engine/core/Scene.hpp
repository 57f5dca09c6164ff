#pragma once
// A loaded scene: its objects in scene order, its roots and its assets.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.hpp"
#include "platform/SceneObject.hpp"

namespace sc {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();

  const std::string& name() const { return name_; }
  /// Every object, in scene order (depth first, as in the file).
  const std::vector<SceneObject*>& objects() const { return order_; }
  /// Objects without a parent, in scene order.
  const std::vector<SceneObject*>& roots() const { return roots_; }
  /// Every component, in scene order.
  const std::vector<Component*>& components() const { return components_; }

  /// Creates an object under `parent` (null: a root); appended to scene order.
  SceneObject* createObject(std::string name, SceneObject* parent);
  /// Adds a component to `o`; appended to scene order.
  Component* addComponent(SceneObject* o, std::unique_ptr<Component> c);
  /// Object at "/A/B" (or "A/B"); null when none.
  SceneObject* findPath(std::string_view path) const;
  /// The objects tagged `tag`, in scene order, shown or not. Looking a tag up once per
  /// component walked every object each time: a scene of many such components took seconds.
  const std::vector<SceneObject*>& tagged(std::string_view tag);
  /// Forgets the tag lookup; a tag set or an object added builds it again when next asked.
  void tagsChanged() { tagIndex_.clear(); }

  /// Watched objects that noted a change (SceneObject::noteChanged) since the last take, each
  /// once, in the order they first changed; the watcher (the physics world) takes them.
  void takeChanged(std::vector<SceneObject*>& out);
  /// Engine use: `o` noted its first change since the last take.
  void noteChanged(SceneObject* o) { changed_.push_back(o); }

  /// Adds an asset owned by the scene; its name must be unique for its kind.
  template <class T>
  T* addAsset(std::string name) {
    auto a = std::make_unique<T>();
    a->name = name;
    T* raw = a.get();
    assets_[std::string(T::assetKind()) + ":" + name] = raw;
    owned_.push_back(std::move(a));
    return raw;
  }
  /// Asset of kind `kind` ("material", "texture", "sound") named `name`; null when none.
  Asset* findAsset(std::string_view kind, std::string_view name) const {
    auto it = assets_.find(std::string(kind) + ":" + std::string(name));
    return it == assets_.end() ? nullptr : it->second;
  }
  const std::vector<std::unique_ptr<Asset>>& assets() const { return owned_; }

  /// Warnings of the load that built the scene (a reference set to none, ...); the runtime logs
  /// them as the scene starts.
  std::vector<std::string>& loadWarnings() { return loadWarnings_; }

 private:
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> owned_objects_;
  std::vector<SceneObject*> order_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;
  std::vector<SceneObject*> changed_;
  std::map<std::string, Asset*> assets_;
  std::vector<std::unique_ptr<Asset>> owned_;
  std::vector<std::string> loadWarnings_;
  std::map<std::string, std::vector<SceneObject*>, std::less<>> tagIndex_;  // empty: not built
};

}  // namespace sc

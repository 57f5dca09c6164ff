#pragma once
// Scene objects: a name, a tag, a shown flag, a place in the hierarchy, a
// transform and components.

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace sc {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent. Every write notes
/// the change on its object (SceneObject::noteChanged).
class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}
  /// The object this transform belongs to.
  SceneObject* object() const { return owner_; }

  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p) {
    localPos_ = p;
    changed();
  }
  Quat localRotation() const { return localRot_; }
  void setLocalRotation(Quat q) {
    localRot_ = glm::normalize(q);
    changed();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    changed();
  }
  /// Local rotation as Euler degrees (x pitch, y yaw, z roll).
  Vec3 localEuler() const { return eulerFromQuat(localRot_); }
  void setLocalEuler(Vec3 deg) {
    localRot_ = quatFromEuler(deg);
    changed();
  }

  /// World position in scene units.
  Vec3 position() const;
  void setPosition(Vec3 world);
  /// World rotation.
  Quat rotation() const;
  void setRotation(Quat world);
  /// World rotation as Euler degrees.
  Vec3 euler() const { return eulerFromQuat(rotation()); }
  void setEuler(Vec3 deg) { setRotation(quatFromEuler(deg)); }

  /// World direction of the local +z, +x and +y axes.
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  /// Moves by `delta` in world space.
  void translate(Vec3 delta) { setPosition(position() + delta); }
  /// Turns so that the forward axis points at `target` (world), with world up.
  void lookAt(Vec3 target);
  /// Point from local into world space.
  Vec3 toWorld(Vec3 local) const;

 private:
  inline void changed();
  SceneObject* owner_;
  Vec3 localPos_{0, 0, 0};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
};

class Scene;

class SceneObject : public Tracked {
 public:
  SceneObject(Scene* scene, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  /// Path from the scene root, e.g. "/Canvas/CallPanel".
  std::string path() const;
  Scene* scene() const { return scene_; }
  /// Every component of the scene this object belongs to, in scene order.
  const std::vector<Component*>& sceneComponents() const;

  /// Own shown flag.
  bool shownSelf() const { return activeSelf_; }
  /// Shown in the hierarchy: own flag set and every ancestor shown.
  bool shown() const { return activeInHierarchy_; }
  /// Shows the object (its components activate; first run follows before their next frame).
  void show() { setShown(true); }
  /// Hides the object (its components deactivate; scheduled calls keep running).
  void hide() { setShown(false); }
  void setShown(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  /// Notes that something a watcher reads changed here: the transform, the shown state, a
  /// component's enabled flag or one of its fields (called by those writes themselves).
  void noteChanged() {
    if (watched_ && !noted_) queueChange();
  }
  /// Engine use: whether changes here are noted for the scene's watcher (see Scene::takeChanged).
  void setWatched(bool on) { watched_ = on; }
  bool watched() const { return watched_; }
  /// Engine use: the note was taken.
  void clearNoted() { noted_ = false; }

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  /// Child by index; null when out of range.
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  /// Descendant by relative path "A/B"; null when missing.
  SceneObject* findChild(std::string_view relPath) const;
  /// Topmost ancestor (itself when it has no parent).
  SceneObject* root();

  /// Components in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// First component of type T on this object, or null.
  template <class T>
  T* find() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->state().destroyed) return t;
    return nullptr;
  }
  /// Every component of type T on this object.
  template <class T>
  std::vector<T*> findAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->state().destroyed) out.push_back(t);
    return out;
  }
  /// First component whose registered type is `typeName`, on this object.
  Component* findByType(std::string_view typeName) const;
  /// The same on this object or below it (depth first).
  Component* findBelowByType(std::string_view typeName) const;

  /// Engine use: hierarchy and component management.
  void setParentRaw(SceneObject* p) { parent_ = p; }
  void addChildRaw(SceneObject* c) { children_.push_back(c); }
  Component* addComponentRaw(std::unique_ptr<Component> c);
  void setActiveSelfRaw(bool on) { activeSelf_ = on; }
  void setActiveInHierarchyRaw(bool on) { activeInHierarchy_ = on; }
  std::vector<std::unique_ptr<Component>>& componentsRaw() { return components_; }

 private:
  Scene* scene_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool watched_ = false, noted_ = false;
  void queueChange();
  Transform transform_{this};
};

void Transform::changed() { owner_->noteChanged(); }

}  // namespace sc

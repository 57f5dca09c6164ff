/*
 * Links scene objects into a tree, finds objects and components in it, and converts transforms
 * between local and world space. World values are not cached here: position() and rotation() work
 * up through the parents at each call. The transform setters go the other way, turn a world value
 * into a local one through the same parents, and then call changed(). Tag edits and noted changes
 * are passed to the scene when there is one.
 */
#include "platform/SceneObject.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "platform/BoxVolume.hpp"

namespace sc {

SceneObject::SceneObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

void SceneObject::setTag(std::string t) {
  tag_ = std::move(t);
  if (scene_) scene_->tagsChanged();
}

std::string SceneObject::path() const {
  std::string p = "/" + name_;
  // Puts each ancestor in front: for C under B under A the text grows from "/C" to "/B/C" to
  // "/A/B/C".
  for (SceneObject* a = parent_; a; a = a->parent_) p = "/" + a->name_ + p;
  return p;
}

const std::vector<Component*>& SceneObject::sceneComponents() const {
  static const std::vector<Component*> none;
  return scene_ ? scene_->components() : none;
}

void SceneObject::setShown(bool on) { Runtime::get().setShown(this, on); }

void SceneObject::queueChange() {
  noted_ = true;
  if (scene_) scene_->noteChanged(this);
}

SceneObject* SceneObject::findChild(std::string_view rel) const {
  const SceneObject* at = this;
  while (!rel.empty()) {
    size_t slash = rel.find('/');
    std::string_view head = rel.substr(0, slash);
    rel = slash == std::string_view::npos ? std::string_view() : rel.substr(slash + 1);
    if (head.empty() || head == ".") continue;
    if (head == "..") {
      // Going up from a root gives null, while an empty path gives this object itself.
      at = at->parent_;
      if (!at) return nullptr;
      continue;
    }
    const SceneObject* next = nullptr;
    for (auto* c : at->children_) {
      if (c->name_ == head) {
        // With more path left, take the first child under which the rest resolves.
        if (rel.empty()) {
          next = c;
          break;
        }
        // Siblings may share a name, so a dead end under one child moves on to the next match
        // instead of ending the search.
        if (SceneObject* deeper = c->findChild(rel)) return deeper;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::root() {
  SceneObject* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

Component* SceneObject::findByType(std::string_view typeName) const {
  const TypeInfo* t = TypeRegistry::instance().find(typeName);
  for (auto& c : components_) {
    if (c->state().destroyed) continue;
    // A type the registry does not know is matched by its exact name instead.
    if (t ? t->isInstance(c.get()) : c->typeName() == typeName) return c.get();
  }
  return nullptr;
}

Component* SceneObject::findBelowByType(std::string_view typeName) const {
  if (Component* c = findByType(typeName)) return c;
  for (auto* ch : children_)
    if (Component* c = ch->findBelowByType(typeName)) return c;
  return nullptr;
}

Component* SceneObject::addComponentRaw(std::unique_ptr<Component> c) {
  c->attach(this);
  components_.push_back(std::move(c));
  return components_.back().get();
}

// ---- Transform ----------------------------------------------------------------

Vec3 Transform::position() const {
  SceneObject* p = owner_->parent();
  if (!p) return localPos_;
  return p->transform().toWorld(localPos_);
}

Vec3 Transform::toWorld(Vec3 local) const {
  Vec3 w = localPos_ + localRot_ * (local * localScale_);
  SceneObject* p = owner_->parent();
  return p ? p->transform().toWorld(w) : w;
}

void Transform::setPosition(Vec3 world) {
  SceneObject* p = owner_->parent();
  if (!p) {
    localPos_ = world;
    changed();
    return;
  }
  const Transform& pt = p->transform();
  Vec3 rel = glm::inverse(pt.rotation()) * (world - pt.position());
  // Undo the parent's accumulated scale.
  Vec3 s{1, 1, 1};
  // Scales multiply up the chain: below parents scaled 2 and 3, with no rotation, a world offset
  // of 12 becomes a local 12 / 6 = 2.
  for (SceneObject* a = p; a; a = a->parent()) s *= a->transform().localScale();
  // An axis scaled to zero cannot be divided out, so its local value becomes 0.
  localPos_ = Vec3(s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0);
  changed();
}

Quat Transform::rotation() const {
  SceneObject* p = owner_->parent();
  return p ? glm::normalize(p->transform().rotation() * localRot_) : localRot_;
}

void Transform::setRotation(Quat world) {
  SceneObject* p = owner_->parent();
  localRot_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
  changed();
}

void Transform::lookAt(Vec3 target) {
  Vec3 d = target - position();
  // A target at this very position gives no direction, so the rotation stays as it was.
  if (glm::length(d) < 1e-6f) return;
  setRotation(lookRotation(d));
}

}  // namespace sc

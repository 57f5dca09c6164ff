/*
 * Builds and owns a scene's objects, and answers lookups by path and by tag. Objects report back
 * through their scene pointer. A new tag clears the tag index, which the next lookup rebuilds, and
 * a first change joins a queue that takeChanged empties.
 */
#include "engine/core/Scene.hpp"

namespace sc {

Scene::~Scene() {
  // Components go before objects so their destructors still see the hierarchy.
  for (auto* o : order_) o->componentsRaw().clear();
  owned_objects_.clear();
}

SceneObject* Scene::createObject(std::string name, SceneObject* parent) {
  auto o = std::make_unique<SceneObject>(this, std::move(name));
  SceneObject* raw = o.get();
  owned_objects_.push_back(std::move(o));
  order_.push_back(raw);
  tagsChanged();
  if (parent) {
    raw->setParentRaw(parent);
    parent->addChildRaw(raw);
  } else {
    roots_.push_back(raw);
  }
  return raw;
}

Component* Scene::addComponent(SceneObject* o, std::unique_ptr<Component> c) {
  Component* raw = o->addComponentRaw(std::move(c));
  raw->state().order = static_cast<uint32_t>(components_.size());
  components_.push_back(raw);
  return raw;
}

void Scene::takeChanged(std::vector<SceneObject*>& out) {
  // Clearing first makes the swap leave changed_ empty, so each take starts a new batch.
  out.clear();
  out.swap(changed_);
  for (SceneObject* o : out) o->clearNoted();
}

const std::vector<SceneObject*>& Scene::tagged(std::string_view tag) {
  static const std::vector<SceneObject*> kNone;
  if (tagIndex_.empty()) {
    for (SceneObject* o : order_) tagIndex_[o->tag()].push_back(o);
    if (tagIndex_.empty()) return kNone;
  }
  auto it = tagIndex_.find(tag);
  return it == tagIndex_.end() ? kNone : it->second;
}

SceneObject* Scene::findPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto* r : roots_) {
    if (r->name() != head) continue;
    if (slash == std::string_view::npos) return r;
    // Roots may share a name: with two called "A", "/A/B" goes on to the second when the first has
    // no B.
    if (SceneObject* found = r->findChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace sc

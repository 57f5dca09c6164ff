/*
 * Flattens a scene into one array in scene order, so that drawing code reads typed component
 * pointers instead of casting components every frame. sync maps each object to its position, then
 * walks the objects once, sorting components into slots and turning parent links into indices of
 * the same array. The pointers are borrowed from the scene, so Renderer calls sync(nullptr) when a
 * scene unloads.
 */
#include "engine/render/SceneIndex.hpp"

#include <unordered_map>

#include "engine/core/Scene.hpp"
#include "engine/render/RoadMap.hpp"
#include "platform/LightSource.hpp"
#include "platform/LineStrip.hpp"
#include "platform/MeshView.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/SkinnedFigure.hpp"
#include "platform/Slider.hpp"
#include "platform/TallRect.hpp"
#include "platform/TextLabel.hpp"
#include "platform/UiRect.hpp"
#include "platform/ViewCamera.hpp"

namespace sc {

namespace {

// When `c` is a T: true, and `slot` takes it unless it already holds an earlier one.
template <class T>
bool keepFirst(T*& slot, Component* c) {
  auto* t = dynamic_cast<T*>(c);
  if (t && !slot) slot = t;
  // True even when the slot was taken, so the || chain in sync stops at the component's own type
  // and a second one of that type is passed over.
  return t != nullptr;
}

}  // namespace

void SceneIndex::sync(const Scene* scene) {
  // Renderer syncs several times a frame, so an unchanged scene returns at once.
  if (scene == scene_ && (!scene || scene->objects().size() == count_)) return;
  scene_ = scene;
  objects_.clear();
  count_ = scene ? scene->objects().size() : 0;
  if (!scene) return;
  std::unordered_map<const SceneObject*, int> index;
  const auto& order = scene->objects();
  objects_.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) index[order[i]] = static_cast<int>(i);
  for (size_t i = 0; i < order.size(); ++i) {
    ObjectParts& p = objects_[i];
    SceneObject* o = order[i];
    p.object = o;
    // A root, or a parent outside the scene's list, gets -1.
    auto it = o->parent() ? index.find(o->parent()) : index.end();
    p.parent = it == index.end() ? -1 : it->second;
    for (auto& c : o->components()) {
      Component* comp = c.get();
      if (auto* m = dynamic_cast<MeshView*>(comp))
        p.meshes.push_back(m);
      else if (auto* l = dynamic_cast<LightSource*>(comp))
        p.lights.push_back(l);
      else
        keepFirst(p.camera, comp) || keepFirst(p.line, comp) || keepFirst(p.rect, comp) ||
            keepFirst(p.tallRect, comp) || keepFirst(p.picture, comp) || keepFirst(p.text, comp) ||
            keepFirst(p.button, comp) || keepFirst(p.slider, comp) || keepFirst(p.figure, comp) ||
            keepFirst(p.map, comp);
    }
    // Parents come before children in scene order.
    int up = p.parent;
    while (up >= 0 && !objects_[static_cast<size_t>(up)].rect) up = objects_[static_cast<size_t>(up)].parent;
    // Canvas 0 (UiRect), group 1 (none), label 2: the label steps from 1 to 0.
    p.uiParent = up;
  }
}

}  // namespace sc

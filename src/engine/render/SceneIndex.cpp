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
#include "platform/TextLabel.hpp"
#include "platform/UiRect.hpp"
#include "platform/ViewCamera.hpp"

namespace sc {

void SceneIndex::sync(const Scene* scene) {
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
    auto it = o->parent() ? index.find(o->parent()) : index.end();
    p.parent = it == index.end() ? -1 : it->second;
    for (auto& c : o->components()) {
      Component* comp = c.get();
      if (auto* m = dynamic_cast<MeshView*>(comp))
        p.meshes.push_back(m);
      else if (auto* l = dynamic_cast<LightSource*>(comp))
        p.lights.push_back(l);
      else if (auto* v = dynamic_cast<ViewCamera*>(comp))
        p.camera = p.camera ? p.camera : v;
      else if (auto* s = dynamic_cast<LineStrip*>(comp))
        p.line = p.line ? p.line : s;
      else if (auto* r = dynamic_cast<UiRect*>(comp))
        p.rect = p.rect ? p.rect : r;
      else if (auto* pic = dynamic_cast<Picture*>(comp))
        p.picture = p.picture ? p.picture : pic;
      else if (auto* t = dynamic_cast<TextLabel*>(comp))
        p.text = p.text ? p.text : t;
      else if (auto* b = dynamic_cast<PushButton*>(comp))
        p.button = p.button ? p.button : b;
      else if (auto* sl = dynamic_cast<Slider*>(comp))
        p.slider = p.slider ? p.slider : sl;
      else if (auto* f = dynamic_cast<SkinnedFigure*>(comp))
        p.figure = p.figure ? p.figure : f;
      else if (auto* rm = dynamic_cast<RoadMap*>(comp))
        p.map = p.map ? p.map : rm;
    }
    // Parents come before children in scene order.
    int up = p.parent;
    while (up >= 0 && !objects_[static_cast<size_t>(up)].rect) up = objects_[static_cast<size_t>(up)].parent;
    p.uiParent = up;
  }
}

}  // namespace sc

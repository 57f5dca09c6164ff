#pragma once
// What the renderer needs to know of each scene object, found once per scene
// load instead of every frame: its parent and the components it draws.

#include <cstddef>
#include <vector>

namespace sc {

class Scene;
class SceneObject;
class MeshView;
class LightSource;
class ViewCamera;
class LineStrip;
class UiRect;
class TallRect;
class Picture;
class TextLabel;
class PushButton;
class Slider;
class SkinnedFigure;
class RoadMap;

struct ObjectParts {
  SceneObject* object = nullptr;
  int parent = -1;  // index in the scene order, -1 for a root
  std::vector<MeshView*> meshes;
  std::vector<LightSource*> lights;
  ViewCamera* camera = nullptr;
  LineStrip* line = nullptr;
  UiRect* rect = nullptr;
  TallRect* tallRect = nullptr;  // its placement in a tall window, if it has one of its own
  Picture* picture = nullptr;
  TextLabel* text = nullptr;
  PushButton* button = nullptr;
  Slider* slider = nullptr;
  SkinnedFigure* figure = nullptr;
  RoadMap* map = nullptr;
  int uiParent = -1;  // nearest ancestor with a UiRect
};

class SceneIndex {
 public:
  /// Brings the index up to date with `scene` (rebuilt when the scene or its size changed).
  void sync(const Scene* scene);
  const std::vector<ObjectParts>& objects() const { return objects_; }
  const Scene* scene() const { return scene_; }

 private:
  const Scene* scene_ = nullptr;
  size_t count_ = 0;
  std::vector<ObjectParts> objects_;
};

}  // namespace sc

#include "level/LevelController.hpp"

#include <string>

#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"

namespace {

// The controller found last: level components ask every frame, scenes hold one.
sc::Ref<sc::Component> cached;
// An object of the last scene found without one, so it is walked and reported once.
sc::Ref<sc::SceneObject> barren;

}  // namespace

LevelController* levelControllerOf(const sc::Component& from) {
  sc::SceneObject* at = from.object();
  if (!at) return nullptr;
  if (sc::Component* c = cached.get();
      c && c->object() && c->object()->scene() == at->scene() && !c->state().destroyed)
    return dynamic_cast<LevelController*>(c);
  if (sc::SceneObject* b = barren.get(); b && b->scene() == at->scene()) return nullptr;
  for (sc::Component* c : at->sceneComponents()) {
    if (c->state().destroyed) continue;
    if (auto* controller = dynamic_cast<LevelController*>(c)) {
      cached = c;
      return controller;
    }
  }
  barren = at->root();
  if (sc::services().log)
    sc::log().warning(std::string(from.typeName()) + " on " + at->path() +
                      ": the scene has no level controller");
  return nullptr;
}

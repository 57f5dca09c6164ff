/*
 * Reacts once to a matching body entering the trigger by handing `places` to the scene's chase
 * cameras.
 */
#include "engine/physics/FrameOnEntry.hpp"

#include "engine/physics/ChaseCamera.hpp"
#include "platform/SceneObject.hpp"

namespace sc {

void FrameOnEntry::onTriggerEntry(const Contact& contact) {
  if (done_ || !contact.object || (!tag.empty() && contact.object->tag() != tag)) return;
  // Set before the search, so an entry that finds no chase camera still uses up the single shot.
  done_ = true;
  for (Component* c : object()->sceneComponents())
    if (auto* camera = dynamic_cast<ChaseCamera*>(c)) camera->frameWith(places);
}

SC_REGISTER(FrameOnEntry) {
  SC_FIELD(tag);
  SC_FIELD(places);
}

}  // namespace sc

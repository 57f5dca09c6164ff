#include "level/ArrowRotation.hpp"

#include "level/PointCollection.hpp"
#include "platform/SceneObject.hpp"

// After the last checkpoint the arrow keeps its last direction.
void ArrowRotation::everyFrame() {
  if (sc::SceneObject* target = PointCollection::ArrowRotationTarget.get())
    transform().lookAt(target->transform().position());
}

SC_REGISTER(ArrowRotation) { SC_FIELD(ObjectPosition); }

// Registration of the engine's world components: looks, sound, camera.
#include "platform/AnimationController.hpp"
#include "platform/LightSource.hpp"
#include "platform/LineStrip.hpp"
#include "platform/MeshView.hpp"
#include "platform/SceneObject.hpp"
#include "platform/SkinnedFigure.hpp"
#include "platform/SoundSource.hpp"
#include "platform/ViewCamera.hpp"

namespace sc {

// Each block names a component type and lists the fields registered for it. A member without its
// own SC_FIELD line is not part of the registration, so a new field needs a line here as well as
// in its class.
SC_REGISTER(AnimationController) {
  SC_FIELD(style);
  SC_FIELD(rate);
  SC_FIELD(phase);
}

SC_REGISTER(MeshView) {
  SC_FIELD(shape);
  SC_FIELD(size);
  SC_FIELD(material);
}

SC_REGISTER(LineStrip) {
  SC_FIELD(start);
  SC_FIELD(end);
  SC_FIELD(width);
  SC_FIELD(color);
}

SC_REGISTER(LightSource) {
  SC_FIELD(kind);
  SC_FIELD(color);
  SC_FIELD(intensity);
  SC_FIELD(range);
}

// The body is empty on purpose of form: the type itself is registered, with no fields listed.
SC_REGISTER(SkinnedFigure) {}

SC_REGISTER(SoundSource) {
  SC_FIELD(clip);
  SC_FIELD(volume);
  SC_FIELD(loop);
  SC_FIELD(playOnShow);
}

SC_REGISTER(ViewCamera) {
  SC_FIELD(fieldOfView);
  SC_FIELD(leastWideView);
  SC_FIELD(priority);
  SC_FIELD(nearPlane);
  SC_FIELD(farPlane);
  SC_FIELD(sightTo);
  SC_FIELD(sightReach);
  SC_FIELD(sightSubject);
}

}  // namespace sc

#include "world/loopbg.hpp"

#include "platform/MeshView.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"

void loopbg::onFirstRun() {
  if (auto* view = object()->find<sc::MeshView>()) _ScrollMaterial = view->ownMaterial();
}

void loopbg::everyFrame() {
  if (!_ScrollMaterial) return;
  // Wrapping of the texture makes the ever-growing offset scroll seamlessly.
  _ScrollMaterial->setMainTextureOffset({_Speed * static_cast<float>(sc::time().gameTime()), 0.0f});
}

SC_REGISTER(loopbg) {
  SC_FIELD(_Speed);
  SC_FIELD(_ScrollMaterial);
}

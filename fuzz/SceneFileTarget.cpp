#include "FuzzTargets.hpp"

#include <string>

#include "engine/scene/SceneFileLoader.hpp"

namespace sc::fuzz {

void sceneFileInput(std::string_view text) {
  try {
    SceneFileLoader().loadText("Fuzz", std::string(text), "Fuzz.json");
  } catch (const SceneError&) {
    // Refused with its place: what the loader is meant to do.
  }
}

}  // namespace sc::fuzz

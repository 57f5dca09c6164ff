#include "FuzzTargets.hpp"

#include <cstdlib>
#include <string>

#include "engine/scene/SceneFileLoader.hpp"

namespace sc::fuzz {

void sceneFileInput(std::string_view text) {
  try {
    SceneFileLoader().loadText("Fuzz", std::string(text), "Fuzz.json");
  } catch (const SceneError& e) {
    // Refused: the text must name the place, not pass on a parser's exception.
    if (std::string(e.what()).rfind("Fuzz.json: [json.exception.", 0) == 0) std::abort();
  }
}

}  // namespace sc::fuzz

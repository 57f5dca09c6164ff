/*
 * Draws a random index at first run and shows that entry; an index past the list or a null entry
 * shows nothing.
 */
#include "world/LevelSelectionRandomly.hpp"

#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"

void LevelSelectionRandomly::onFirstRun() {
  index = sc::random().range(0, 9);
  if (static_cast<size_t>(index) < Levels.size() && Levels[static_cast<size_t>(index)])
    Levels[static_cast<size_t>(index)]->show();
}

SC_REGISTER(LevelSelectionRandomly) {
  SC_FIELD(index);
  SC_FIELD(Levels);
}

#pragma once
// On a level selection panel's button list: each time it is shown, shows the
// completed mark of every level up to the stored progress and hides the rest.

#include <string>
#include <vector>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
}

class LevelDoneMarks : public sc::Component {
  SC_COMPONENT(LevelDoneMarks)
 public:
  std::vector<sc::SceneObject*> Marks;  // the marks of levels 1, 2, ... in order
  std::string ProgressKey;              // the mode's progress key, "Levels" or "Levels2"

  /// Shows the marks of levels 1 to the stored progress.
  void onActivate() override;
};

#pragma once
// Put on a UI object (a hint): a while after it is shown, its pictures and
// texts, its own and those below it, fade out, so that it says its piece and
// then leaves the view to what lies behind it. Shown again, it starts over at
// full strength. With `thenHide` it is hidden once faded.

#include <vector>

#include "platform/Component.hpp"

namespace sc {

class Picture;
class TextLabel;

class FadeAway : public Component {
  SC_COMPONENT(FadeAway)
 public:
  float after = 4;        // seconds of game time at full strength
  float over = 1;         // seconds the fade takes
  bool thenHide = false;  // hidden once faded

  void onActivate() override;
  void everyFrame() override;

 private:
  void gather(SceneObject& o);
  void setStrength(float k);

  struct Look {
    Color* colour;
    float alpha;  // as the scene gives it
  };
  std::vector<Look> looks_;
  bool gathered_ = false;
  float shownFor_ = 0;
};

}  // namespace sc

/*
 * Remembers the alpha of each picture and text colour on the first activation, then writes it back
 * every frame scaled by a strength that falls with the time shown.
 */
#include "engine/render/FadeAway.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "platform/Picture.hpp"
#include "platform/SceneObject.hpp"
#include "platform/TextLabel.hpp"

namespace sc {

void FadeAway::gather(SceneObject& o) {
  for (Picture* p : o.findAll<Picture>()) looks_.push_back({&p->color, p->color.a});
  for (TextLabel* t : o.findAll<TextLabel>()) looks_.push_back({&t->color, t->color.a});
  for (SceneObject* c : o.children()) gather(*c);
}

void FadeAway::setStrength(float k) {
  for (Look& l : looks_) l.colour->a = l.alpha * k;
}

void FadeAway::onActivate() {
  // The scene's own strengths are taken once, before any fading.
  if (!gathered_) {
    gather(*object());
    gathered_ = true;
  }
  shownFor_ = 0;
  setStrength(1);
}

void FadeAway::everyFrame() {
  shownFor_ += Runtime::get().frameTime();
  // With after = 4 and over = 1, 4.25 s gives 0.75. Earlier times give more than 1, hence the
  // clamp; an `over` of 0 cuts off without dividing.
  float k = over > 0 ? 1 - (shownFor_ - after) / over : (shownFor_ < after ? 1.0f : 0.0f);
  k = std::clamp(k, 0.0f, 1.0f);
  setStrength(k);
  if (k <= 0 && thenHide) object()->hide();
}

SC_REGISTER(FadeAway) {
  SC_FIELD(after);
  SC_FIELD(over);
  SC_FIELD(thenHide);
}

}  // namespace sc

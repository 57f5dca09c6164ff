/*
 * Hides one list of objects and then shows another, so an object in both lists ends up shown.
 */
#include "variant/PanelSwitch.hpp"

#include "platform/SceneObject.hpp"

void PanelSwitch::apply() {
  for (auto* o : Hide)
    if (o) o->hide();
  for (auto* o : Show)
    if (o) o->show();
}

void PanelSwitch::Forward() { apply(); }
void PanelSwitch::Back() { apply(); }

SC_REGISTER(PanelSwitch) {
  SC_FIELD(Show);
  SC_FIELD(Hide);
  SC_METHOD(Forward);
  SC_METHOD(Back);
}

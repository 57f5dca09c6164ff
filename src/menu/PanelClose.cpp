#include "menu/PanelClose.hpp"

#include "platform/SceneObject.hpp"

void PanelClose::Close() {
  if (Panel) Panel->hide();
}

SC_REGISTER(PanelClose) {
  SC_FIELD(Panel);
  SC_METHOD(Close);
}

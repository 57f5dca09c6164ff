/*
 * Empties the texts even when no panel is set, and skips null entries.
 */
#include "menu/PanelClose.hpp"

#include "platform/SceneObject.hpp"
#include "platform/TextLabel.hpp"

void PanelClose::Close() {
  if (Panel) Panel->hide();
  for (sc::TextLabel* t : Texts)
    if (t) t->text.clear();
}

SC_REGISTER(PanelClose) {
  SC_FIELD(Panel);
  SC_FIELD(Texts);
  SC_METHOD(Close);
}

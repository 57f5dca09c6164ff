#include "level/Line.hpp"

#include "platform/Checked.hpp"
#include "platform/LineStrip.hpp"
#include "platform/SceneObject.hpp"

void Line::everyFrame() {
  // Each missing end is told once; the band stays where it was.
  const bool ends = SC_GIVEN(endObject1) && SC_GIVEN(endObject2);
  if (!SC_GIVEN(line) || !ends) return;
  line->setPoint(0, endObject1->transform().position());
  line->setPoint(1, endObject2->transform().position());
}

SC_REGISTER(Line) {
  SC_FIELD(endObject1);
  SC_FIELD(endObject2);
  SC_FIELD(line);
}

/*
 * Copies two objects' positions into points 0 and 1 each frame; while a reference is unset, the
 * line keeps its points.
 */
#include "level/Line.hpp"

#include "platform/LineStrip.hpp"
#include "platform/SceneObject.hpp"

void Line::everyFrame() {
  if (!endObject1 || !endObject2) return;
  if (!line) return;
  line->setPoint(0, endObject1->transform().position());
  line->setPoint(1, endObject2->transform().position());
}

SC_REGISTER(Line) {
  SC_FIELD(endObject1);
  SC_FIELD(endObject2);
  SC_FIELD(line);
}

#include "level/PointCollission.hpp"

#include "level/PointCollection.hpp"
#include "platform/SceneObject.hpp"

void PointCollission::onTriggerEntry(const sc::Contact& contact) {
  if (!contact.object || contact.object->tag() != "Player") return;
  index = PointCollection::Index;
  // The shared index, not this checkpoint's place, decides what advances.
  auto& points = object()->root()->find<PointCollection>()->Points;
  size_t at = static_cast<size_t>(index);
  if (index >= static_cast<int32_t>(points.size()) - 1) {
    PointCollection::ArrowRotationTarget = nullptr;
    points[at]->hide();
    return;
  }
  points[at]->hide();
  points[at + 1]->show();
  index = index + 1;
  PointCollection::ArrowRotationTarget = points[at + 1];
  PointCollection::Index = index;
}

SC_REGISTER(PointCollission) {
  SC_FIELD(index);
}

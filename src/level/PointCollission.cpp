/*
 * Advances the shared route when an object tagged "Player" enters: the checkpoint at the shared
 * index is hidden, the following one is shown, and the index and arrow target move to it.
 */
#include "level/PointCollission.hpp"

#include "level/PointCollection.hpp"
#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

void PointCollission::onTriggerEntry(const sc::Contact& contact) {
  if (!contact.object || contact.object->tag() != "Player") return;
  index = PointCollection::Index;
  // The shared index, not this checkpoint's place, decides what advances.
  PointCollection* route =
      sc::given(object()->root()->find<PointCollection>(), typeName(), "PointCollection");
  if (!route) return;
  auto& points = route->Points;
  sc::SceneObject* current = sc::entry(points, index, "PointCollection.Index");
  if (!current) return;
  // With five points, index 4 is the last: its checkpoint hides, the target clears and the shared
  // index stays 4.
  if (index >= static_cast<int32_t>(points.size()) - 1) {
    PointCollection::ArrowRotationTarget = nullptr;
    current->hide();
    return;
  }
  current->hide();
  sc::SceneObject* next = sc::entry(points, index + 1, "PointCollection.Index");
  if (next) next->show();
  index = index + 1;
  PointCollection::ArrowRotationTarget = next;
  PointCollection::Index = index;
}

SC_REGISTER(PointCollission) { SC_FIELD(index); }

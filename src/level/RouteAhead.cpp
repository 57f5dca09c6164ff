/*
 * Refreshes the dimmed checkpoints when the shared route index changes or the arrow target clears.
 */
#include "level/RouteAhead.hpp"

#include "level/PointCollection.hpp"
#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

namespace {
constexpr int32_t kFinished = -1;  // the route is done: nothing lies ahead
}  // namespace

// -2 equals neither an index nor kFinished, so the next frame refreshes.
void RouteAhead::onActivate() { shownAfter_ = -2; }

void RouteAhead::everyFrame() {
  int32_t current = PointCollection::ArrowRotationTarget.get() ? PointCollection::Index : kFinished;
  if (current != shownAfter_) showAfter(current);
}

void RouteAhead::showAfter(int32_t current) {
  shownAfter_ = current;
  for (size_t i = 0; i < Ahead.size(); ++i) {
    auto k = static_cast<int64_t>(i);
    // With current 3 and Count 2, entries 4 and 5 show.
    sc::setShown(Ahead[i], current != kFinished && k > current && k <= static_cast<int64_t>(current) + Count);
  }
}

SC_REGISTER(RouteAhead) {
  SC_FIELD(Ahead);
  SC_FIELD(Count);
}

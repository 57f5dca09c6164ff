/*
 * Keeps one shared list of non-owning pointers to marks, added on activation and erased on
 * deactivation or teardown.
 */
#include "engine/render/MapMark.hpp"

#include <algorithm>

namespace sc {

namespace {

std::vector<const MapMark*>& marks() {
  static std::vector<const MapMark*> list;
  return list;
}

void drop(const MapMark* m) {
  auto& l = marks();
  l.erase(std::remove(l.begin(), l.end(), m), l.end());
}

}  // namespace

void MapMark::onActivate() {
  // Dropping first keeps a repeated activation from listing the mark twice.
  drop(this);
  marks().push_back(this);
}

void MapMark::onDeactivate() { drop(this); }

void MapMark::onTeardown() { drop(this); }

const std::vector<const MapMark*>& MapMark::shown() { return marks(); }

SC_REGISTER(MapMark) { SC_FIELD(kind); }

}  // namespace sc

/*
 * Compares each mark's zero-based index with the stored count, so progress 3 shows marks 0 to 2.
 */
#include "menu/LevelDoneMarks.hpp"

#include <cstdint>

#include "platform/Checked.hpp"

void LevelDoneMarks::onActivate() {
  const int32_t done = sc::storedOr(ProgressKey.c_str(), 0, INT32_MAX, 0);
  for (size_t i = 0; i < Marks.size(); ++i) sc::setShown(Marks[i], static_cast<int64_t>(i) < done);
}

SC_REGISTER(LevelDoneMarks) {
  SC_FIELD(Marks);
  SC_FIELD(ProgressKey);
}

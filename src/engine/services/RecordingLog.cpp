/*
 * Stores each logged text in memory; a warning goes into both vectors, so contains() needs to
 * search only lines.
 */
#include "engine/services/RecordingLog.hpp"

#include <algorithm>

namespace sc {

void RecordingLog::line(std::string_view text) { lines.emplace_back(text); }

void RecordingLog::warning(std::string_view text) {
  lines.emplace_back(text);
  warnings.emplace_back(text);
}

bool RecordingLog::contains(std::string_view text) const {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

void RecordingLog::clear() {
  lines.clear();
  warnings.clear();
}

}  // namespace sc

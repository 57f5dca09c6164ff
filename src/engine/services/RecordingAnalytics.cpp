/*
 * Appends each analytics call to the public events vector, which count() and names() then scan for
 * their answers.
 */
#include "engine/services/RecordingAnalytics.hpp"

#include <algorithm>

namespace sc {

void RecordingAnalytics::customEvent(std::string_view name) {
  // The empty level index keeps a custom event named "level_start" unequal to a real one, though
  // count() includes both.
  events.push_back({std::string(name), std::nullopt});
}

void RecordingAnalytics::levelStart(int32_t levelIndex) { events.push_back({"level_start", levelIndex}); }

void RecordingAnalytics::levelComplete(int32_t levelIndex) {
  events.push_back({"level_complete", levelIndex});
}

int RecordingAnalytics::count(std::string_view name) const {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.name == name; }));
}

std::vector<std::string> RecordingAnalytics::names() const {
  std::vector<std::string> out;
  for (const Event& e : events) out.push_back(e.name);
  return out;
}

}  // namespace sc

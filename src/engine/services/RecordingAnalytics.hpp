#pragma once
// An analytics service for tests: keeps every event in memory, in order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AppServices.hpp"

namespace sc {

class RecordingAnalytics : public Analytics {
 public:
  struct Event {
    std::string name;                   // custom name, or "level_start" / "level_complete"
    std::optional<int32_t> levelIndex;  // set for the two standard events only
    bool operator==(const Event&) const = default;
  };

  void customEvent(std::string_view name) override;
  void levelStart(int32_t levelIndex) override;
  void levelComplete(int32_t levelIndex) override;

  /// How many events carry `name`.
  int count(std::string_view name) const;
  /// Every event's name, in order.
  std::vector<std::string> names() const;
  /// Forgets everything recorded.
  void clear() { events.clear(); }

  std::vector<Event> events;
};

}  // namespace sc

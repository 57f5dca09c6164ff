#pragma once
// Installs itself as the event sink while alive and keeps every event
// reported meanwhile; the previous sink is put back at the end.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EventSink.hpp"

namespace sc::test {

class CapturedEvents : public EventSink {
 public:
  CapturedEvents() : previous_(eventSink()) { eventSink() = this; }
  ~CapturedEvents() override { eventSink() = previous_; }
  CapturedEvents(const CapturedEvents&) = delete;
  CapturedEvents& operator=(const CapturedEvents&) = delete;

  void emit(const nlohmann::json& event) override { events.push_back(event); }
  /// The values of the events carrying `key`, in order.
  std::vector<nlohmann::json> with(const std::string& key) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
      if (e.contains(key)) out.push_back(e[key]);
    return out;
  }

  std::vector<nlohmann::json> events;

 private:
  EventSink* previous_;
};

}  // namespace sc::test

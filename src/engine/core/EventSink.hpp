#pragma once
// Where the engine reports what happens (log lines, analytics events,
// opened addresses, intents, scene loads). The headless driver prints
// these as JSON lines; the windowed game ignores most of them.

#include <nlohmann/json.hpp>

namespace sc {

class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(const nlohmann::json& event) = 0;
};

/// The current sink; null when nobody listens.
inline EventSink*& eventSink() {
  static EventSink* sink = nullptr;
  return sink;
}
/// Reports `event` to the current sink, if any.
inline void emitEvent(const nlohmann::json& event) {
  if (EventSink* s = eventSink()) s->emit(event);
}

}  // namespace sc

/*
 * Turns each analytics call into a small JSON object and passes it to record(), which appends it
 * to the file as one line and then emits it as an event. The event goes out even when the file
 * could not be opened.
 */
#include "engine/services/JsonAnalytics.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/EventSink.hpp"
#include "engine/services/ManualClock.hpp"
#include "platform/DataFiles.hpp"

namespace sc {

JsonAnalytics::JsonAnalytics(const std::string& dataFolder, const LocalClock& clock, Log* log)
    : path_(dataFolder + "/analytics.jsonl"), clock_(clock) {
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);  // best effort; fopen reports the real failure
  std::string error;
  file_ = appendNoFollow(path_, error);
  if (!file_) {
    const std::string why = "cannot open analytics file " + error;
    if (log) {
      log->warning(why);
    } else {
      std::fprintf(stderr, "santa-cart: %s\n", why.c_str());
    }
  }
}

JsonAnalytics::~JsonAnalytics() {
  if (file_) std::fclose(file_);
}

void JsonAnalytics::customEvent(std::string_view name) {
  record(nlohmann::json::object({{"event", std::string(name)}}));
}

void JsonAnalytics::levelStart(int32_t levelIndex) {
  record(nlohmann::json::object({{"event", "level_start"}, {"level_index", levelIndex}}));
}

void JsonAnalytics::levelComplete(int32_t levelIndex) {
  record(nlohmann::json::object({{"event", "level_complete"}, {"level_index", levelIndex}}));
}

void JsonAnalytics::record(const nlohmann::json& event) {
  if (file_) {
    // The time goes into a copy, so the file line carries it while the emitted event does not:
    // levelStart(3) emits just the event name and level_index 3.
    nlohmann::json line = event;
    line["time"] = ManualClock::format(clock_.now());
    // Replace rather than throw on a name that is not valid UTF-8.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fprintf(file_, "%s\n", text.c_str());
    // Flushed per event so that lines already written survive if the process ends abruptly.
    std::fflush(file_);
  }
  emitEvent(event);
}

}  // namespace sc

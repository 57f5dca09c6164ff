#pragma once
// The desktop analytics service: each event becomes one JSON line in
// "<dataFolder>/analytics.jsonl", stamped with the local clock, and an
// {"event": ...} report.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/AppServices.hpp"

namespace sc {

class JsonAnalytics : public Analytics {
 public:
  /// Appends to "<dataFolder>/analytics.jsonl"; `clock` stamps each line and must outlive this.
  /// A file that cannot be opened is reported once through `log` (stderr when null).
  JsonAnalytics(const std::string& dataFolder, const LocalClock& clock, Log* log = nullptr);
  ~JsonAnalytics() override;
  JsonAnalytics(const JsonAnalytics&) = delete;
  JsonAnalytics& operator=(const JsonAnalytics&) = delete;

  void customEvent(std::string_view name) override;
  void levelStart(int32_t levelIndex) override;
  void levelComplete(int32_t levelIndex) override;

  /// Full path of the events file.
  const std::string& path() const { return path_; }
  /// Whether the events file is open for writing.
  bool fileOpen() const { return file_ != nullptr; }

 private:
  void record(const nlohmann::json& event);

  std::string path_;
  const LocalClock& clock_;
  std::FILE* file_ = nullptr;
};

}  // namespace sc

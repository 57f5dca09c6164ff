#pragma once
// Installs itself as the event sink for the lifetime of a test and keeps
// every event reported meanwhile.

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EventSink.hpp"

namespace sc::testing {

class CapturedEvents : public EventSink {
 public:
  CapturedEvents() : previous_(eventSink()) { eventSink() = this; }
  ~CapturedEvents() override { eventSink() = previous_; }
  CapturedEvents(const CapturedEvents&) = delete;
  CapturedEvents& operator=(const CapturedEvents&) = delete;

  void emit(const nlohmann::json& event) override { events.push_back(event); }

  std::vector<nlohmann::json> events;

 private:
  EventSink* previous_;
};

/// A fresh empty folder removed at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "santa-services-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// The lines of a text file, without their line breaks.
inline std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace sc::testing

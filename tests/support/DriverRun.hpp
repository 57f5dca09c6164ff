#pragma once
// Runs the game binary headless with a driver script and collects its JSON lines.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sc::test {

struct DriverResult {
  int status = -1;
  std::vector<nlohmann::json> lines;
  std::string stderrText;

  /// Lines having key `key`, in order.
  std::vector<nlohmann::json> with(const std::string& key) const;
  /// The value of the n-th (from 0) {"get": PATH, "value": V} for PATH.
  nlohmann::json get(const std::string& path, size_t n = 0) const;
  /// Whether an {"event": NAME} line was printed, and how often.
  int eventCount(const std::string& name) const;
  /// Whether a {"log": TEXT} line equals `text`, and how often.
  int logCount(const std::string& text) const;
  /// Error lines.
  std::vector<nlohmann::json> errors() const { return with("error"); }
};

struct DriverOptions {
  std::string dataDir;            // required: a temp folder
  std::vector<std::string> args;  // extra command-line options
};

/// Runs `script` (lines joined by '\n') through `santa-cart --headless --script -`.
DriverResult runDriver(const std::string& script, const DriverOptions& opts);

}  // namespace sc::test

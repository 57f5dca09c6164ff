#pragma once
// The headless driver: runs a script of commands against the engine, one
// command a line, and prints one JSON object a line (docs/DRIVER.md).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EventSink.hpp"
#include "engine/driver/DriverHost.hpp"

namespace sc {

class Runtime;

/// A bad command line; printed as {"error": TEXT, "line": N}.
struct DriverError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A whole-number word in lo..hi (decimal digits, '-' allowed); throws DriverError naming `what`.
int64_t wholeArg(const std::string& text, const std::string& what, int64_t lo, int64_t hi);
/// A finite number word in lo..hi; throws DriverError naming `what`.
double numberArg(const std::string& text, const std::string& what, double lo, double hi);

class Driver : public EventSink {
 public:
  /// A command handler: the words after the command name; returns the JSON to
  /// print, or null to print nothing. Throws DriverError for bad input.
  using Command = std::function<nlohmann::json(const std::vector<std::string>& args)>;

  Driver(DriverHost& host, std::ostream& out);
  ~Driver() override;

  /// Adds (or replaces) command `name`; `usage` is shown in errors.
  void addCommand(const std::string& name, const std::string& usage, Command fn);
  /// Runs one script line (number `lineNo`, from 1); false when it failed.
  bool runLine(const std::string& line, int lineNo);
  /// Runs a whole script; returns the exit status (0, 1 when a line failed,
  /// or the quit code).
  int runScript(std::istream& in);
  /// Advances `n` frames at the fixed frame time; stops early on quit.
  void frames(int64_t n);
  /// Whether the game asked to quit, and with which code.
  bool quitRequested() const;
  int quitCode() const;

  void emit(const nlohmann::json& event) override;
  /// Prints one JSON line.
  void print(const nlohmann::json& j);

  /// Splits a command line into words; "quoted text", (paths with spaces) and [lists, of, values] stay whole.
  static std::vector<std::string> split(const std::string& line);

 private:
  void addBuiltins();
  struct Entry {
    std::string usage;
    Command fn;
  };
  DriverHost& host_;
  std::ostream& out_;
  std::map<std::string, Entry> commands_;
  EventSink* previousSink_ = nullptr;
};

}  // namespace sc

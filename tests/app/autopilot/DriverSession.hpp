#pragma once
// A game run driven one batch of commands at a time, so a test can decide
// what to send next from what the game printed (the driver reading its
// script from standard input): headless, or in a window on a virtual X
// display (xvfb-run).

#include <cstdio>
#include <string>
#include <vector>

#include <sys/types.h>
#include <nlohmann/json.hpp>

namespace sc::test {

class DriverSession {
 public:
  enum class Mode { Headless, Windowed };
  /// Starts `santa-cart --headless --data DATADIR --script - ARGS...`; windowed, the
  /// same without --headless under `xvfb-run` with a 1280x720 screen.
  DriverSession(const std::string& dataDir, const std::vector<std::string>& args, Mode mode = Mode::Headless);
  ~DriverSession();
  DriverSession(const DriverSession&) = delete;
  DriverSession& operator=(const DriverSession&) = delete;

  /// Whether the game is running and answering.
  bool alive() const { return alive_; }
  /// Sends `commands` (lines joined by '\n') and returns what they printed, once all have run.
  std::vector<nlohmann::json> send(const std::string& commands);
  /// The value of `get PATH`; a {"missing": PATH} object when no answer came.
  nlohmann::json get(const std::string& path);
  /// The value of `store KEY`; -1 when no answer came.
  int store(const std::string& key);
  /// Ends the script (a windowed game is told to quit) and waits for the game; returns its exit status.
  int finish();

  /// Every line printed so far.
  const std::vector<nlohmann::json>& transcript() const { return transcript_; }
  /// Error lines printed so far.
  std::vector<nlohmann::json> errors() const;
  /// Standard error of the game (after finish()).
  const std::string& stderrText() const { return stderr_; }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;   // the game's standard input
  FILE* out_ = nullptr;  // the game's standard output
  bool alive_ = false;
  bool windowed_ = false;
  int status_ = -1;
  std::string errPath_, stderr_;
  std::vector<nlohmann::json> transcript_;
};

}  // namespace sc::test

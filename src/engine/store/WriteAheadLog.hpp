#pragma once
// Reads SQLite's write-ahead log the way SQLite replays it (header, then
// frames while their salt and running checksum hold), to tell a log that
// merely ends (a kill between commits, old frames after a restart of the log)
// from one that is damaged, which SQLite would silently cut short.

#include <string>

namespace sc {

struct WalCheck {
  bool damaged = false;
  std::string what;     // where and how it is damaged ("frame 7 fails its checksum")
  int keptCommits = 0;  // commits SQLite replays (those before the damage)
  int lostCommits = 0;  // commits after the damage, which SQLite will drop
};

/// Checks the write-ahead log at `walPath`; a missing or empty log is sound.
WalCheck checkWriteAheadLog(const std::string& walPath);

}  // namespace sc

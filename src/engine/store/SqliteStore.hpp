#pragma once
// The game's stored settings, kept in one SQLite file. Reads come from an
// in-memory copy loaded at open; writes update it at once and are queued
// until commit(), which the engine calls at the end of every frame, before a
// scene load and at exit. A process kill therefore loses at most the writes
// of the frame in progress, and never part of a committed frame.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/SettingsStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace sc {

class SqliteStore : public SettingsStore {
 public:
  using LogLine = std::function<void(std::string)>;

  /// Opens or creates the database at `path` (creating its folders). A file
  /// that is unreadable, corrupt or not a settings database is moved aside to
  /// "<path>.corrupt-YYYYMMDD-HHMMSS" (reported through `logLine`) and a fresh
  /// one is started. Throws std::runtime_error, naming the path, only when no
  /// database can be created there.
  static std::unique_ptr<SqliteStore> open(const std::string& path, LogLine logLine);

  /// Commits what is still queued, then closes the file.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int32_t readInt(std::string_view key) override;
  void writeInt(std::string_view key, int32_t value) override;
  bool hasKey(std::string_view key) override;

  /// Writes every queued change in one transaction; nothing to do when none
  /// is queued. On failure (file locked, disk full) the changes stay queued
  /// for the next call and the failure is logged once.
  void commit();

  /// Every key with its value, including writes not yet committed.
  std::map<std::string, int32_t> all() const;
  /// The database file.
  std::string path() const { return path_; }
  /// Number of changes waiting for commit().
  size_t pendingChanges() const { return pending_.size(); }

 private:
  using Map = std::map<std::string, int32_t, std::less<>>;

  SqliteStore(std::string path, LogLine logLine, sqlite3* db, Map values);
  void log(const std::string& text) const;
  bool writePending(std::string& error);

  std::string path_;
  LogLine logLine_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  Map values_;            // the read path: every key, committed or not
  Map pending_;           // changes since the last successful commit
  bool failing_ = false;  // the last commit failed (logged once until it recovers)
};

}  // namespace sc

#pragma once
// The game's stored settings, kept in one SQLite file. Reads come from an
// in-memory copy loaded at open; writes update it at once and are queued
// until commit(), which the engine calls at the end of every frame, before a
// scene load and at exit. A process kill therefore loses at most the writes
// of the frame in progress, and never part of a committed frame.
// Nothing committed is lost and a damaged file is never deleted: bad entries
// and damaged logs are kept aside in a copy, and a folder that cannot be
// written leaves the settings in memory until a commit gets through.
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
  /// Receives a short text for the player whenever something was set aside,
  /// repaired, or cannot be saved (and when saving works again).
  using Notice = std::function<void(std::string)>;

  /// Opens or creates the database at `path` (creating its folders).
  /// - Entries that are not a text key with a 32-bit integer are removed
  ///   from it (they read as 0) after the whole file is copied aside to
  ///   "<path>.corrupt-YYYYMMDD-HHMMSS"; every other entry stays.
  /// - A damaged write-ahead log is copied aside with the database as they
  ///   were, then SQLite replays what it can.
  /// - A file that is unreadable or not a settings database is moved aside
  ///   and a fresh one is started.
  /// - When nothing can be written there, the settings live in memory and
  ///   every commit tries the file again.
  /// Each of these is logged through `logLine` and told through `notice`.
  /// Throws std::runtime_error, naming the path, only when another program
  /// holds the file.
  static std::unique_ptr<SqliteStore> open(const std::string& path, LogLine logLine, Notice notice = {});

  /// Commits what is still queued (waiting a moment for a lock), then closes
  /// the file; changes that still cannot be saved are noted for the next open.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int32_t readInt(std::string_view key) override;
  void writeInt(std::string_view key, int32_t value) override;
  bool hasKey(std::string_view key) override;

  /// Writes every queued change in one transaction; nothing to do when none
  /// is queued. On failure (file locked, disk full, no writable file yet) the
  /// changes stay queued for the next call; the failure is logged and told once.
  void commit();
  /// The last commit before exit: like commit(), waiting up to 1 s for a lock.
  void commitAtExit();

  /// Every key with its value, including writes not yet committed.
  std::map<std::string, int32_t> all() const;
  /// The database file.
  std::string path() const { return path_; }
  /// Number of changes waiting for commit().
  size_t pendingChanges() const { return pending_.size(); }
  /// Why the last commit failed (empty after a successful one).
  const std::string& lastError() const { return lastError_; }
  /// Whether no database file is open yet (settings only in memory).
  bool inMemory() const { return db_ == nullptr; }

  /// The note left beside `path` by a store that closed with unsaved changes.
  static std::string unsavedNotePath(const std::string& path) { return path + ".unsaved"; }

 private:
  using Map = std::map<std::string, int32_t, std::less<>>;

  SqliteStore(std::string path, LogLine logLine, Notice notice, Map values);
  void log(const std::string& text) const;
  void tell(const std::string& text) const;
  bool attach(sqlite3* db, std::string& error);
  bool reconnect(std::string& error);
  bool writePending(std::string& error);
  void detach();

  std::string path_;
  LogLine logLine_;
  Notice notice_;
  sqlite3* db_ = nullptr;  // null: settings in memory only, retried at each commit
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  Map values_;            // the read path: every key, committed or not
  Map pending_;           // changes since the last successful commit
  bool failing_ = false;  // the last commit failed (logged once until it recovers)
  std::string lastError_;
};

}  // namespace sc

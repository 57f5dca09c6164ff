/*
 * Keeps integer settings in two maps and moves changes from one of them into SQLite. open() loads
 * values_ through connectSettingsFile() and prepares four statements on the connection; without a
 * usable connection the store runs with db_ null. writeInt() updates values_ and queues the change
 * in pending_, which commit() empties only after a whole transaction succeeds, reconnecting first
 * if db_ is null. failing_ and lastError_ carry the failure state between calls, so an outage is
 * reported once and its end once. The destructor makes a last attempt, then leaves a note that the
 * next open() reads.
 */
#include "engine/store/SqliteStore.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/store/SettingsFile.hpp"
#include "platform/DataFiles.hpp"

namespace sc {

namespace fs = std::filesystem;

namespace {

// The last commit at exit may wait for a lock, in ms; nothing comes after it.
constexpr int kExitBusyTimeoutMs = 1000;

// Whether the file's folder, or the nearest one above it that exists, can be
// written now: a few system calls, so a store in memory can ask every frame.
bool folderWritable(const std::string& path) {
  std::error_code ec;
  // Climbs past folders that do not exist yet: for "a/b/c.db" with neither folder present it tries
  // "a/b", then "a", then leaves the loop and asks about ".".
  for (fs::path p = fs::path(path).parent_path(); !p.empty(); p = p.parent_path()) {
    const fs::file_status st = fs::status(p, ec);
    if (st.type() == fs::file_type::not_found) {
      // The root is its own parent, so without this test the loop would never end.
      if (p == p.parent_path()) return false;
      continue;
    }
    return fs::is_directory(st) && ::access(p.c_str(), W_OK) == 0;
  }
  return ::access(".", W_OK) == 0;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, LogLine logLine, Notice notice) {
  if (const std::string lost = takeUnsavedNote(path); !lost.empty()) {
    if (logLine) logLine("settings store: the last session closed with unsaved changes: " + lost);
    if (notice) notice("Progress of the last session could not be saved: " + lost);
  }
  Connected c;
  std::string why;
  try {
    c = connectSettingsFile(path, logLine, notice);
  } catch (const CannotWrite& e) {
    why = e.what();
    c.values = e.values;
  }
  std::unique_ptr<SqliteStore> store(
      new SqliteStore(path, std::move(logLine), std::move(notice), std::move(c.values)));
  // attach() has already closed the handle when it fails; clearing the pointer selects the
  // in-memory branch below and avoids using a closed connection.
  if (c.db && !store->attach(c.db, why)) c.db = nullptr;
  if (!c.db) {
    // Starting as failing keeps the first failed commit() from reporting the same trouble again,
    // and lets the first successful one announce the recovery.
    store->failing_ = true;
    store->lastError_ = why;
    store->log(why + "; keeping the settings in memory and trying again at every commit");
    store->tell("Progress will not be kept: the data folder " + folderOf(path) + " cannot be written");
  }
  if (c.db) sqlite3_busy_timeout(c.db, 0);
  return store;
}

SqliteStore::SqliteStore(std::string path, LogLine logLine, Notice notice, Map values)
    : path_(std::move(path)),
      logLine_(std::move(logLine)),
      notice_(std::move(notice)),
      values_(std::move(values)) {}

// Takes ownership of `db` whatever the result: on failure the connection is closed and db_ is null
// again.
bool SqliteStore::attach(sqlite3* db, std::string& error) {
  db_ = db;
  const struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&upsert_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      // Built before detach(), because the message is read from the connection that detach()
      // closes.
      error = "settings store: cannot use the database " + path_ + ": preparing \"" + s.sql +
              "\": " + errorText(db_, rc);
      detach();
      return false;
    }
  }
  return true;
}

// Also works after a partly finished attach() or with no connection, since SQLite ignores null in
// both finalize and close.
void SqliteStore::detach() {
  for (sqlite3_stmt** s : {&begin_, &upsert_, &commit_, &rollback_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteStore::reconnect(std::string& error) {
  // Checking and repairing the file again is the expensive part; only worth it once it can be written.
  if (!folderWritable(path_)) {
    // commit() stores this text as lastError_, so handing the old reason back keeps it from being
    // blanked.
    error = lastError_;
    return false;
  }
  Connected c;
  try {
    c = connectSettingsFile(path_, logLine_, notice_);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
  sqlite3_busy_timeout(c.db, 0);
  if (!attach(c.db, error)) return false;
  // Keys found on disk that this run has not read yet join the in-memory copy.
  for (auto& [key, value] : c.values) values_.try_emplace(key, value);
  return true;
}

SqliteStore::~SqliteStore() {
  commitAtExit();
  if (!pending_.empty()) {
    log("settings store: " + std::to_string(pending_.size()) + " changes could not be saved to " + path_ +
        " and are lost");
    // takeUnsavedNote() returns the text up to the first newline, so count and reason go on one
    // line.
    const std::string text = std::to_string(pending_.size()) + " changes (" + lastError_ + ")\n";
    std::string error;
    if (!writeFileNoFollow(unsavedNotePath(path_), text.data(), text.size(), error))
      log("settings store: cannot leave the note of unsaved changes: " + error);
  }
  detach();
}

void SqliteStore::commitAtExit() {
  if (db_) sqlite3_busy_timeout(db_, kExitBusyTimeoutMs);
  commit();
  // The method is public and the store may live on, so later commits go back to not waiting.
  if (db_) sqlite3_busy_timeout(db_, 0);
}

int32_t SqliteStore::readInt(std::string_view key) {
  const auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool SqliteStore::hasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void SqliteStore::writeInt(std::string_view key, int32_t value) {
  // values_ already shows the state after the queued changes, so an equal
  // value needs no new change.
  if (auto it = values_.find(key); it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else if (it->second == value) {
    return;
  } else {
    it->second = value;
  }
  // One entry per key, the latest value winning: with 5 on disk, writing 6 and then 5 leaves 5
  // queued, which the upsert simply stores again.
  if (auto p = pending_.find(key); p != pending_.end()) {
    p->second = value;
  } else {
    pending_.emplace(std::string(key), value);
  }
}

void SqliteStore::commit() {
  if (pending_.empty()) return;
  std::string error;
  if ((db_ || reconnect(error)) && writePending(error)) {
    if (failing_) {
      log("settings store: saved the delayed changes to " + path_);
      tell("Progress is being saved again");
    }
    failing_ = false;
    lastError_.clear();
    pending_.clear();
    return;
  }
  // Autocommit is off only while a transaction is open, as after a failed upsert; left open, it
  // would make the next BEGIN fail. If BEGIN itself failed there is nothing to roll back.
  if (db_ && !sqlite3_get_autocommit(db_)) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
  lastError_ = error;
  if (!failing_) {
    log("settings store: could not save " + std::to_string(pending_.size()) + " changes to " + path_ + " (" +
        error + "); keeping them for the next frame");
    tell("Progress cannot be saved right now (" + error + "); the game keeps trying");
  }
  failing_ = true;
}

bool SqliteStore::writePending(std::string& error) {
  auto run = [&](sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    // Reset on failure too: SQLite refuses new bindings on a statement that was stepped and not
    // reset.
    sqlite3_reset(s);
    if (rc == SQLITE_DONE) return true;
    error = errorText(db_, rc);
    return false;
  };
  // IMMEDIATE takes the write lock here, so a file locked by another writer fails before any
  // change is sent.
  if (!run(begin_)) return false;
  for (const auto& [key, value] : pending_) {
    // SQLITE_STATIC makes SQLite use the key's bytes in place; pending_ must not change until the
    // step is done.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    if (!run(upsert_)) return false;
  }
  return run(commit_);
}

std::map<std::string, int32_t> SqliteStore::all() const { return {values_.begin(), values_.end()}; }

void SqliteStore::log(const std::string& text) const {
  if (logLine_) logLine_(text);
}

void SqliteStore::tell(const std::string& text) const {
  if (notice_) notice_(text);
}

}  // namespace sc

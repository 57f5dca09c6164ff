#include "engine/store/SqliteStore.hpp"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace sc {

namespace fs = std::filesystem;

namespace {

// How long open() waits for another process holding the file, in ms. Commits
// never wait: a locked file keeps the frame's changes queued instead.
constexpr int kOpenBusyTimeoutMs = 1000;
// The last commit at exit may wait as long for a lock; nothing comes after it.
constexpr int kExitBusyTimeoutMs = 1000;

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

struct DbHandle {
  sqlite3* db = nullptr;
  DbHandle() = default;
  DbHandle(const DbHandle&) = delete;
  DbHandle& operator=(const DbHandle&) = delete;
  ~DbHandle() { close(); }
  void close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
  sqlite3* release() { return std::exchange(db, nullptr); }
};

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s); }
};

std::string errorText(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  return msg && *msg ? msg : sqlite3_errstr(rc);
}

// Result of examining an existing file.
struct Probe {
  enum Verdict { Usable, Bad, Fatal } verdict = Usable;
  std::string reason;          // what is wrong, for Bad and Fatal
  bool contentsValid = false;  // `values` holds the whole table (a usable copy)
  std::map<std::string, int32_t, std::less<>> values;
};

// Failures that say nothing about the file itself (another process holds it,
// out of memory): moving the file aside would throw away a sound database.
bool isTransient(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
         primary == SQLITE_INTERRUPT;
}

void fail(Probe& p, sqlite3* db, int rc) {
  p.verdict = isTransient(rc) ? Probe::Fatal : Probe::Bad;
  const int primary = rc & 0xff;
  const std::string err = errorText(db, rc);
  if (primary == SQLITE_NOTADB) {
    p.reason = "is not a SQLite database (" + err + ")";
  } else if (primary == SQLITE_CORRUPT) {
    p.reason = "is corrupt (" + err + ")";
  } else if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_IOERR ||
             primary == SQLITE_AUTH) {
    p.reason = "cannot be read (" + err + ")";
  } else {
    p.reason = "cannot be used (" + err + ")";
  }
}

// Runs one statement to completion, ignoring rows.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Journal and sync settings plus the table, on a connection that may write.
//
// WAL with synchronous=NORMAL: a commit appends the frame's pages to the WAL
// with write(), so once commit() returns the data is in the kernel and
// survives a kill of the process; fsync happens only at checkpoints. That
// costs tens of microseconds per commit, where synchronous=FULL adds an fsync
// per frame (milliseconds on a real disk). Power loss can drop the last few
// commits, but never leaves a half-written frame or a corrupt file.
int configure(sqlite3* db, const std::string& path, const SqliteStore::LogLine& logLine) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      const std::string m = mode ? mode : "";
      if (m != "wal" && logLine) {
        logLine("settings store: " + path + " cannot use a write-ahead log; using journal mode \"" + m +
                "\"");
      }
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_OK) return rc;
  if ((rc = exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return rc;
  return exec(db,
              "CREATE TABLE IF NOT EXISTS settings ("
              "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
}

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::string columnText(sqlite3_stmt* s, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// Checks that `db` is a sound settings database and loads it. Leaves the file
// untouched until it is known to be good.
void examine(Probe& p, sqlite3* db) {
  {
    Stmt st;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st.s, nullptr);
    if (rc != SQLITE_OK) return fail(p, db, rc);
    rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW) return fail(p, db, rc);
    const std::string first = columnText(st.s, 0);
    if (first != "ok") {
      p.verdict = Probe::Bad;
      p.reason = "fails the integrity check (" + first + ")";
      return;
    }
  }

  std::vector<std::string> tables;
  {
    Stmt st;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", -1,
                                &st.s, nullptr);
    if (rc != SQLITE_OK) return fail(p, db, rc);
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) tables.push_back(columnText(st.s, 0));
    if (rc != SQLITE_DONE) return fail(p, db, rc);
  }
  if (tables.empty()) {  // an empty database (e.g. a zero-length file) is a fresh store
    p.contentsValid = true;
    return;
  }

  {
    Stmt st;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &st.s, nullptr);
    if (rc != SQLITE_OK) return fail(p, db, rc);
    std::string found;
    bool keyOk = false, valueOk = false;
    int columns = 0;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
      const std::string name = columnText(st.s, 1), type = upper(columnText(st.s, 2));
      const int pk = sqlite3_column_int(st.s, 5);
      found += (columns++ ? ", " : "") + name + " " + type;
      keyOk |= name == "key" && type == "TEXT" && pk == 1;
      valueOk |= name == "value" && type == "INTEGER" && pk == 0;
    }
    if (rc != SQLITE_DONE) return fail(p, db, rc);
    if (columns == 0) {
      std::string list;
      for (const auto& t : tables) list += (list.empty() ? "" : ", ") + t;
      p.verdict = Probe::Bad;
      p.reason = "has the wrong schema (no settings table; tables: " + list + ")";
      return;
    }
    if (columns != 2 || !keyOk || !valueOk) {
      p.verdict = Probe::Bad;
      p.reason = "has the wrong schema (settings columns: " + found +
                 "; expected: key TEXT PRIMARY KEY, value INTEGER)";
      return;
    }
  }

  Stmt st;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return fail(p, db, rc);
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    std::string key = columnText(st.s, 0);
    const sqlite3_int64 v = sqlite3_column_int64(st.s, 1);
    if (sqlite3_column_type(st.s, 0) != SQLITE_TEXT || sqlite3_column_type(st.s, 1) != SQLITE_INTEGER ||
        v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      p.verdict = Probe::Bad;
      p.reason = "holds an entry that is not a text key with a 32-bit integer value (key \"" + key + "\")";
      p.values.clear();
      return;
    }
    p.values.emplace(std::move(key), static_cast<int32_t>(v));
  }
  if (rc != SQLITE_DONE) {
    p.values.clear();
    return fail(p, db, rc);
  }
  p.contentsValid = true;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool present(const std::string& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Renames the database and its sidecar files to a free ".corrupt-<time>" name
// (never deleting anything) and returns the new database name.
std::string moveAside(const std::string& path, const std::string& reason) {
  const std::string base = path + ".corrupt-" + timestamp();
  std::string aside = base;
  auto taken = [](const std::string& a) {
    if (present(a)) return true;
    for (const char* s : kSidecars) {
      if (present(a + s)) return true;
    }
    return false;
  };
  for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);

  // Sidecars first: a stale write-ahead log left beside a fresh database
  // would be replayed into it.
  std::error_code ec;
  for (const char* s : kSidecars) {
    if (present(path + s)) {
      fs::rename(path + s, aside + s, ec);
      if (ec) break;
    }
  }
  if (!ec) fs::rename(path, aside, ec);
  if (ec) {
    throw std::runtime_error("settings store: " + path + " " + reason + " and could not be moved aside to " +
                             aside + ": " + ec.message());
  }
  return aside;
}

[[noreturn]] void cannotCreate(const std::string& path, const std::string& why) {
  throw std::runtime_error("settings store: cannot create the database " + path + ": " + why);
}

// A new database at `path` (which must not exist), holding `values`.
sqlite3* createFresh(const std::string& path, const std::map<std::string, int32_t, std::less<>>& values,
                     const SqliteStore::LogLine& logLine) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  const std::string folderError =
      ec ? " (creating folder " + parent.string() + ": " + ec.message() + ")" : "";

  DbHandle h;
  int rc = sqlite3_open_v2(path.c_str(), &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) cannotCreate(path, errorText(h.db, rc) + folderError);
  sqlite3_busy_timeout(h.db, kOpenBusyTimeoutMs);
  if ((rc = configure(h.db, path, logLine)) != SQLITE_OK)
    cannotCreate(path, errorText(h.db, rc) + folderError);
  if (!values.empty()) {
    Stmt ins;
    rc = exec(h.db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
      rc = sqlite3_prepare_v2(h.db, "INSERT INTO settings(key, value) VALUES(?1, ?2)", -1, &ins.s, nullptr);
    }
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
      sqlite3_bind_text(ins.s, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
      sqlite3_bind_int(ins.s, 2, it->second);
      const int step = sqlite3_step(ins.s);
      sqlite3_reset(ins.s);
      if (step != SQLITE_DONE) rc = step;
    }
    if (rc == SQLITE_OK) rc = exec(h.db, "COMMIT");
    if (rc != SQLITE_OK) cannotCreate(path, "copying the old values: " + errorText(h.db, rc));
  }
  return h.release();
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, LogLine logLine) {
  Probe probe;
  DbHandle h;
  if (present(path)) {
    // No CREATE flag: the file is there, and a vanished one must not be replaced silently.
    int rc = sqlite3_open_v2(path.c_str(), &h.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
      fail(probe, h.db, rc);
    } else {
      sqlite3_busy_timeout(h.db, kOpenBusyTimeoutMs);
      // Until the file is known to be ours, closing must not fold its
      // write-ahead log into it: a bad file is moved aside as it was found.
      sqlite3_db_config(h.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      examine(probe, h.db);
      if (probe.verdict == Probe::Usable) {
        sqlite3_db_config(h.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (sqlite3_db_readonly(h.db, "main") == 1) {
          probe.verdict = Probe::Bad;
          probe.reason = "is read-only";
        } else if ((rc = configure(h.db, path, logLine)) != SQLITE_OK) {
          probe.verdict = isTransient(rc) ? Probe::Fatal : Probe::Bad;
          probe.reason = "cannot be written (" + errorText(h.db, rc) + ")";
        }
      }
    }
    if (probe.verdict == Probe::Fatal) {
      throw std::runtime_error("settings store: " + path + " " + probe.reason + "; left it untouched");
    }
    if (probe.verdict == Probe::Bad) {
      h.close();
      const std::string aside = moveAside(path, probe.reason);
      std::string line = "settings store: " + path + " " + probe.reason + "; moved it to " + aside;
      if (probe.contentsValid) {
        line += " and copied its " + std::to_string(probe.values.size()) + " keys into a fresh database";
      } else {
        line += " and started a fresh database";
        probe.values.clear();
      }
      try {
        h.db = createFresh(path, probe.values, logLine);
      } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " (the unusable file was moved to " + aside + ")");
      }
      if (logLine) logLine(line);
    }
  } else {
    h.db = createFresh(path, probe.values, logLine);
  }
  sqlite3_busy_timeout(h.db, 0);

  std::unique_ptr<SqliteStore> store(
      new SqliteStore(path, std::move(logLine), h.release(), std::move(probe.values)));
  const struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&store->begin_, "BEGIN IMMEDIATE"},
      {&store->upsert_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&store->commit_, "COMMIT"},
      {&store->rollback_, "ROLLBACK"},
  };
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(store->db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK)
      cannotCreate(path, "preparing \"" + std::string(s.sql) + "\": " + errorText(store->db_, rc));
  }
  return store;
}

SqliteStore::SqliteStore(std::string path, LogLine logLine, sqlite3* db, Map values)
    : path_(std::move(path)), logLine_(std::move(logLine)), db_(db), values_(std::move(values)) {}

SqliteStore::~SqliteStore() {
  if (begin_ && upsert_ && commit_ && rollback_ && !pending_.empty()) {
    sqlite3_busy_timeout(db_, kExitBusyTimeoutMs);
    commit();
    if (!pending_.empty()) {
      log("settings store: " + std::to_string(pending_.size()) + " changes could not be saved to " + path_ +
          " and are lost");
    }
  }
  for (sqlite3_stmt* s : {begin_, upsert_, commit_, rollback_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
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
  if (auto p = pending_.find(key); p != pending_.end()) {
    p->second = value;
  } else {
    pending_.emplace(std::string(key), value);
  }
}

void SqliteStore::commit() {
  if (pending_.empty()) return;
  std::string error;
  if (writePending(error)) {
    if (failing_) log("settings store: saved the delayed changes to " + path_);
    failing_ = false;
    pending_.clear();
    return;
  }
  if (!sqlite3_get_autocommit(db_)) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
  if (!failing_) {
    log("settings store: could not save " + std::to_string(pending_.size()) + " changes to " + path_ + " (" +
        error + "); keeping them for the next frame");
  }
  failing_ = true;
}

bool SqliteStore::writePending(std::string& error) {
  auto run = [&](sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc == SQLITE_DONE) return true;
    error = errorText(db_, rc);
    return false;
  };
  if (!run(begin_)) return false;
  for (const auto& [key, value] : pending_) {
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

}  // namespace sc

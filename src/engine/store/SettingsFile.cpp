#include "engine/store/SettingsFile.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/store/AsideFiles.hpp"
#include "engine/store/WriteAheadLog.hpp"
#include "platform/DataFiles.hpp"

namespace sc {

namespace fs = std::filesystem;

std::string errorText(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  return msg && *msg ? msg : sqlite3_errstr(rc);
}

std::string folderOf(const std::string& path) {
  const std::string parent = fs::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

namespace {

using Say = std::function<void(const std::string&)>;

// How long open() waits for another process holding the file, in ms. Commits
// never wait: a locked file keeps the frame's changes queued instead.
constexpr int kOpenBusyTimeoutMs = 1000;

// An entry the game cannot read as a setting: the one rule for finding and removing them.
constexpr const char* kBadEntry =
    "typeof(key) <> 'text' OR typeof(value) <> 'integer' OR value NOT BETWEEN -2147483648 AND 2147483647";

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

// Result of examining an existing file.
struct Probe {
  // BadEntries: a sound file holding some entries that are not settings.
  // Unwritable: reading or writing it failed for want of room or of a working disk; the file
  // may be sound and is left as it is.
  enum Verdict { Usable, BadEntries, Bad, Fatal, Unwritable } verdict = Usable;
  std::string reason;          // what is wrong, for every verdict but Usable
  bool contentsValid = false;  // `values` holds every good entry of the table
  int badEntries = 0;
  bool empty = false;  // the file declares nothing: never written, nothing to keep
  SettingsValues values;
};

// Failures that say nothing about the file itself (another process holds it,
// out of memory): moving the file aside would throw away a sound database.
bool isTransient(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
         primary == SQLITE_INTERRUPT;
}

// Writes that fail for want of room or of a working disk; the file itself may be sound.
bool isFullOrWriteError(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// Why the file at `path` cannot be a SQLite database by its first bytes; empty when it may be
// one (an empty file is a fresh store, and anything SQLite reads further is judged by SQLite).
std::string headerFault(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  char head[sizeof kMagic] = {};
  in.read(head, sizeof head);
  const auto got = static_cast<size_t>(in.gcount());
  if (got == 0 || (got == sizeof head && std::equal(head, head + sizeof head, kMagic))) return {};
  if (got < sizeof head)
    return "is not a SQLite database (it holds only " + std::to_string(got) +
           (got == 1 ? " byte)" : " bytes)");
  return "is not a SQLite database (its first bytes are not a SQLite header)";
}

void fail(Probe& p, sqlite3* db, int rc) {
  p.verdict = isTransient(rc) ? Probe::Fatal : isFullOrWriteError(rc) ? Probe::Unwritable : Probe::Bad;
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

void loadEntries(Probe& p, sqlite3* db);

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

  // Everything the file declares. Only the table the game writes (and the index SQLite makes
  // for its key) is accepted: a trigger, a view or another table could change what a commit does.
  std::vector<std::string> tables, extras;
  bool settingsTable = false;
  {
    Stmt st;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema ORDER BY type, name", -1, &st.s,
                                nullptr);
    if (rc != SQLITE_OK) return fail(p, db, rc);
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
      const std::string type = columnText(st.s, 0), name = columnText(st.s, 1);
      if (type == "table") tables.push_back(name);
      if (type == "table" && name == "settings") {
        settingsTable = true;
      } else if (!(type == "index" && name.starts_with("sqlite_autoindex_settings_"))) {
        extras.push_back(type + " " + name);
      }
    }
    if (rc != SQLITE_DONE) return fail(p, db, rc);
  }
  if (!settingsTable && extras.empty()) {  // an empty database (e.g. a zero-length file) is a fresh store
    p.contentsValid = true;
    p.empty = true;
    return;
  }
  if (!settingsTable) {
    std::string list;
    for (const auto& t : tables) list += (list.empty() ? "" : ", ") + t;
    std::string others;
    for (const auto& e : extras) others += (others.empty() ? "" : ", ") + e;
    p.verdict = Probe::Bad;
    p.reason = tables.empty() ? "has the wrong schema (no settings table; it holds " + others + ")"
                              : "has the wrong schema (no settings table; tables: " + list + ")";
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
    if (columns != 2 || !keyOk || !valueOk) {
      p.verdict = Probe::Bad;
      p.reason = "has the wrong schema (settings columns: " + found +
                 "; expected: key TEXT PRIMARY KEY, value INTEGER)";
      return;
    }
  }
  loadEntries(p, db);
  if (!extras.empty() && p.contentsValid) {
    // The entries are sound and go into the fresh file; what was attached to them stays in the old one.
    std::string list;
    for (const auto& e : extras) list += (list.empty() ? "" : ", ") + e;
    p.verdict = Probe::Bad;
    p.reason = "has the wrong schema (besides the settings table it holds " + list + ")";
  }
}

// Loads the good entries of the settings table and counts and names the bad ones.
void loadEntries(Probe& p, sqlite3* db) {
  Stmt st;
  const std::string select = std::string("SELECT key, value, typeof(value), ") + kBadEntry + " FROM settings";
  int rc = sqlite3_prepare_v2(db, select.c_str(), -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return fail(p, db, rc);
  std::string bad;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    std::string key = columnText(st.s, 0);
    if (sqlite3_column_int(st.s, 3) == 0) {
      p.values.emplace(std::move(key), sqlite3_column_int(st.s, 1));
      continue;
    }
    const std::string type = columnText(st.s, 2), text = columnText(st.s, 1);
    const std::string what = type == "blob" ? "a blob of " + std::to_string(text.size()) + " bytes"
                             : type == "text" && text.empty() ? "an empty text"
                             : type == "null"                 ? "no value"
                                                              : "the " + type + " " + text;
    if (p.badEntries++ < 3) bad += std::string(bad.empty() ? "" : ", ") + "\"" + key + "\" holds " + what;
  }
  if (rc != SQLITE_DONE) {
    p.values.clear();
    return fail(p, db, rc);
  }
  if (p.badEntries > 0) {
    p.verdict = Probe::BadEntries;
    p.reason = "holds " + std::to_string(p.badEntries) + " entries that are not 32-bit integers (" + bad +
               (p.badEntries > 3 ? ", ..." : "") + ")";
  }
  p.contentsValid = true;
}

[[noreturn]] void cannotCreate(const std::string& path, const std::string& why, SettingsValues values = {}) {
  throw CannotWrite("settings store: cannot create the database " + path + ": " + why, std::move(values));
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

// The good entries of a file this process cannot write, read without
// touching it (its write-ahead log aside); empty when even that fails.
SettingsValues readOnlyValues(const std::string& path) {
  Probe probe;
  DbHandle h;
  const std::string uri = "file:" + path + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &h.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
    return {};
  examine(probe, h.db);
  return probe.contentsValid ? std::move(probe.values) : SettingsValues{};
}

// Opens the existing file at `path` and judges it; `aside` gets the copy made
// of a file with bad entries.
void openAndProbe(const std::string& path, const SqliteStore::LogLine& logLine, Probe& probe, DbHandle& h,
                  std::string& aside) {
  // SQLite reads a file of one byte as an empty database and would write a fresh one over it.
  if (const std::string bad = headerFault(path); !bad.empty()) {
    probe.verdict = Probe::Bad;
    probe.reason = bad;
    return;
  }
  // No CREATE flag: the file is there, and a vanished one must not be replaced silently.
  int rc = sqlite3_open_v2(path.c_str(), &h.db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) return fail(probe, h.db, rc);
  sqlite3_busy_timeout(h.db, kOpenBusyTimeoutMs);
  // Until the file is known to be ours, closing must not fold its
  // write-ahead log into it: a bad file is moved aside as it was found.
  sqlite3_db_config(h.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  examine(probe, h.db);
  // The copy shows the file as found, before it is switched to a write-ahead log.
  if (probe.verdict == Probe::BadEntries && aside.empty()) {
    try {
      aside = copyAside(path);
    } catch (const std::runtime_error& e) {
      throw CannotWrite(e.what(), std::move(probe.values));
    }
  }
  if (probe.verdict != Probe::Usable && probe.verdict != Probe::BadEntries) return;
  if (sqlite3_db_readonly(h.db, "main") == 1) {
    probe.verdict = Probe::Bad;
    probe.reason = "is read-only";
  } else if ((rc = configure(h.db, path, logLine)) != SQLITE_OK) {
    probe.verdict = isTransient(rc) ? Probe::Fatal : isFullOrWriteError(rc) ? Probe::Unwritable : Probe::Bad;
    probe.reason = "cannot be written (" + errorText(h.db, rc) + ")";
  }
}

// Removes the entries that are not settings from the open file (its copy is at `aside`).
void removeBadEntries(const std::string& path, Probe& probe, DbHandle& h, const std::string& aside,
                      const Say& log, const Say& tell) {
  const std::string remove =
      std::string("BEGIN IMMEDIATE; DELETE FROM settings WHERE ") + kBadEntry + "; COMMIT";
  if (const int rc = exec(h.db, remove.c_str()); rc != SQLITE_OK) {
    exec(h.db, "ROLLBACK");
    throw CannotWrite("settings store: cannot remove the bad entries of " + path + ": " + errorText(h.db, rc),
                      std::move(probe.values));
  }
  log("settings store: " + path + " " + probe.reason + "; kept a copy of the file in " + aside +
      ", removed those entries (they read as 0) and kept the other " + std::to_string(probe.values.size()));
  tell(std::to_string(probe.badEntries) + " saved settings were damaged and were reset; a copy is kept in " +
       folderOf(path));
}

// A file that declares nothing was never written: it holds nothing to keep, so it is not set
// aside (that would leave one more copy at every retry) but made again.
void replaceEmptyFile(const std::string& path, const SqliteStore::LogLine& logLine, Probe& probe, DbHandle& h,
                      const Say& log) {
  std::error_code ec;
  for (const char* s : kSqliteSidecars) fs::remove(path + s, ec);
  fs::remove(path, ec);
  if (ec)
    cannotCreate(path, "the empty file there " + probe.reason + " and cannot be removed: " + ec.message());
  h.db = createFresh(path, {}, logLine);
  log("settings store: " + path + " was empty and " + probe.reason + "; made it again");
}

// Moves the unusable file aside and starts a fresh one with what could be read of it.
void replaceFile(const std::string& path, const SqliteStore::LogLine& logLine, Probe& probe, DbHandle& h,
                 const Say& log, const Say& tell) {
  h.close();
  if (probe.empty) return replaceEmptyFile(path, logLine, probe, h, log);
  std::string aside;
  try {
    aside = moveAside(path, probe.reason);
  } catch (const std::runtime_error& e) {
    throw CannotWrite(e.what(), probe.contentsValid ? std::move(probe.values) : readOnlyValues(path));
  }
  if (!probe.contentsValid) probe.values.clear();
  try {
    h.db = createFresh(path, probe.values, logLine);
  } catch (const CannotWrite& e) {
    throw CannotWrite(std::string(e.what()) + " (the unusable file was moved to " + aside + ")",
                      std::move(probe.values));
  }
  log("settings store: " + path + " " + probe.reason + "; moved it to " + aside +
      (probe.contentsValid
           ? " and copied its " + std::to_string(probe.values.size()) + " keys into a fresh database"
           : " and started a fresh database"));
  tell(!probe.values.empty()
           ? "The settings file had to be replaced; your progress was kept and the old file is in " +
                 folderOf(path)
           : "The saved progress could not be read and starts over; the old file is kept in " +
                 folderOf(path));
}

}  // namespace

std::string takeUnsavedNote(const std::string& path) {
  const std::string note = SqliteStore::unsavedNotePath(path);
  if (!pathPresent(note)) return {};
  // Read through no link: the line goes into a notice, and must be the note's own.
  std::string text;
  if (const int fd = openNoFollow(note, O_RDONLY); fd >= 0) {
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    if (n > 0) text.assign(buf, static_cast<size_t>(n));
    text = text.substr(0, text.find('\n'));
  }
  std::error_code ec;
  fs::remove(note, ec);
  return text.empty() ? "some changes were lost" : text;
}

Connected connectSettingsFile(const std::string& path, const SqliteStore::LogLine& logLine,
                              const SqliteStore::Notice& notice) {
  const Say log = [&](const std::string& line) {
    if (logLine) logLine(line);
  };
  const Say tell = [&](const std::string& text) {
    if (notice) notice(text);
  };
  Connected out;
  if (!pathPresent(path)) {
    out.db = createFresh(path, {}, logLine);
    return out;
  }

  // Copied before SQLite opens it: replaying a damaged log cuts it short for good.
  const WalCheck wal = checkWriteAheadLog(path + "-wal");
  std::string aside;
  if (wal.damaged) {
    try {
      aside = copyAside(path);
    } catch (const std::runtime_error& e) {
      throw CannotWrite(std::string(e.what()) + " (its write-ahead log " + wal.what + ")",
                        readOnlyValues(path));
    }
  }

  Probe probe;
  DbHandle h;
  openAndProbe(path, logLine, probe, h, aside);
  if (probe.verdict == Probe::Unwritable) {
    // A full disk or a failing write says nothing against the file: it stays as it is and the
    // settings live in memory until a commit gets through.
    h.close();
    throw CannotWrite("settings store: " + path + " " + probe.reason + "; left it as it is",
                      probe.contentsValid ? std::move(probe.values) : readOnlyValues(path));
  }
  if (probe.verdict == Probe::Fatal) {
    throw std::runtime_error("settings store: " + path + " " + probe.reason + "; left it untouched");
  }
  if (wal.damaged) {
    log("settings store: the write-ahead log of " + path + " is damaged (" + wal.what +
        "); kept it with the " + "database as they were in " + aside + " and recovered the " +
        std::to_string(wal.keptCommits) + " commits before the damage; " + std::to_string(wal.lostCommits) +
        " later commits could not be read");
    tell(wal.lostCommits > 0
             ? "The last saves were damaged and " + std::to_string(wal.lostCommits) +
                   " could not be recovered; a copy is kept in " + folderOf(path)
             : "The last saves were damaged and have been recovered; a copy is kept in " + folderOf(path));
  }
  if (probe.verdict == Probe::BadEntries) removeBadEntries(path, probe, h, aside, log, tell);
  if (probe.verdict == Probe::Bad) replaceFile(path, logLine, probe, h, log, tell);
  sqlite3_db_config(h.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out.values = std::move(probe.values);
  out.db = h.release();
  return out;
}

}  // namespace sc

/*
 * Drives SqliteStore against real files and checks three things after each scenario: what the
 * store reads back, what another SQLite connection or a byte comparison finds on disk, and what
 * was logged or told to the player. The tests share the fixture's path_, log_ and notices_, and
 * asideFiles() lists the files the store has set aside. Scopes around a store matter, because
 * destroying it commits what is still queued and releases the file for the next open.
 * Parameterised tables supply unusable files, extra schema objects and bad rows, while forked
 * children imitate a full disk.
 */
#include "engine/store/SqliteStore.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/StoreFixture.hpp"

namespace sc::test {
namespace {

TEST_F(SqliteStoreTest, KeysAndValuesKeepTheirExactFormAcrossReopen) {
  // Each entry guards one way a key or value could be altered: case folding, the int32 limits, an
  // empty key, SQL quoting, an embedded zero byte and UTF-8. The explicit length 3 is needed
  // because building a string from the bare literal would stop at the zero byte.
  const std::vector<std::pair<std::string, int32_t>> entries = {
      {"Levels", 7},
      {"levels", -3},
      {"LEVELS", 0},  // written 0 still counts as present
      {"TotalSP", std::numeric_limits<int32_t>::max()},
      {"LevelReward", std::numeric_limits<int32_t>::min()},
      {"", 42},
      {"Carts0'); DROP TABLE settings; --", 1},
      {std::string("a\0b", 3), 5},
      {"Schl\xc3\xbc"
       "ssel",
       9},
  };
  // All nine keys differ byte for byte, so the map drops none and comparing it with all() also
  // catches keys that were merged by case.
  std::map<std::string, int32_t> expected(entries.begin(), entries.end());
  {
    auto s = open();
    EXPECT_EQ(fs::path(s->path()), fs::path(path_));
    EXPECT_FALSE(s->hasKey("Levels"));
    // An absent key reads as 0, the same as the stored 0 of LEVELS, so only hasKey tells the two
    // apart.
    EXPECT_EQ(s->readInt("Levels"), 0);
    for (const auto& [k, v] : entries) s->writeInt(k, v);
    // Reads see writes before any commit.
    for (const auto& [k, v] : entries) {
      EXPECT_TRUE(s->hasKey(k)) << k;
      EXPECT_EQ(s->readInt(k), v) << k;
    }
    // "a" is what the key a\0b would become if it were cut at its zero byte, and "Level" is a mere
    // prefix of stored keys; neither may match.
    EXPECT_FALSE(s->hasKey("a"));
    EXPECT_FALSE(s->hasKey("Level"));
    EXPECT_EQ(s->all(), expected);
    s->commit();
  }
  // The first store went out of scope above, so these values can only come from the file.
  auto s = open();
  EXPECT_EQ(s->all(), expected);
  for (const auto& [k, v] : entries) EXPECT_EQ(s->readInt(k), v) << k;
  EXPECT_EQ(s->readInt("Mode"), 0);
  EXPECT_FALSE(s->hasKey("Mode"));
  EXPECT_TRUE(log_.empty());
}

// Rows in the file as another connection sees them.
std::map<std::string, int64_t> rowsOnDisk(const std::string& path) {
  std::map<std::string, int64_t> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  // A failed open or prepare gives an empty map, the same result as a table without rows.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      // Values are read as 64 bits so that one outside int32 would show up instead of being
      // narrowed. Keys are taken as C strings, so this helper suits only keys without a zero byte.
      rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
    }
  }
  // The statement has to go first, since sqlite3_close refuses a connection that still has one.
  // Both calls accept null, and a handle from a failed open needs closing too.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

TEST_F(SqliteStoreTest, CommitWritesTheFramesChangesTogether) {
  auto s = open();
  s->writeInt("TotalSP", 100);
  s->writeInt("Levels", 1);
  s->writeInt("TotalSP", 250);  // same key twice in a frame: the last value counts
  // Three writes leave two changes because the queue holds one entry per key: TotalSP 100 is
  // replaced by 250.
  EXPECT_EQ(s->pendingChanges(), 2u);
  EXPECT_TRUE(rowsOnDisk(path_).empty());
  s->commit();
  EXPECT_EQ(s->pendingChanges(), 0u);
  EXPECT_EQ(rowsOnDisk(path_), (std::map<std::string, int64_t>{{"Levels", 1}, {"TotalSP", 250}}));

  // Rewriting a stored value queues nothing; changing it back within a frame still counts.
  s->writeInt("Levels", 1);
  // Levels is already stored as 1, so the write is dropped before it reaches the queue.
  EXPECT_EQ(s->pendingChanges(), 0u);
  s->writeInt("Levels", 2);
  s->writeInt("Levels", 1);
  // Writing 2 queues Levels; writing 1 again then updates that queued entry and does not remove
  // it, so one change is still pending although the value equals the stored one.
  EXPECT_EQ(s->pendingChanges(), 1u);
  s->writeInt("Mode", 2);
  s->commit();
  EXPECT_EQ(rowsOnDisk(path_),
            (std::map<std::string, int64_t>{{"Levels", 1}, {"Mode", 2}, {"TotalSP", 250}}));
  s->commit();  // nothing queued
  EXPECT_TRUE(log_.empty());
}

TEST_F(SqliteStoreTest, ClosingCommitsWhatIsStillQueued) {
  // The store returned by open() is a temporary destroyed at the end of this statement, so its
  // destructor has to commit CartNo before the next line opens the file again.
  open()->writeInt("CartNo", 6);
  EXPECT_EQ(open()->readInt("CartNo"), 6);
}

TEST_F(SqliteStoreTest, LockedFileKeepsChangesQueuedUntilACommitSucceeds) {
  auto s = open();
  s->writeInt("TotalSP", 10);
  s->commit();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's single write lock without changing a row. The store's commits
  // fail while it is held, and the later ROLLBACK has nothing to undo.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  s->writeInt("TotalSP", 20);
  s->writeInt("Levels", 3);
  s->commit();
  s->commit();
  EXPECT_EQ(s->pendingChanges(), 2u);
  // A failed commit must not hide the newer value: reads still answer from the queue with 20,
  // while the file holds 10.
  EXPECT_EQ(s->readInt("TotalSP"), 20);
  ASSERT_EQ(log_.size(), 1u) << "a failure is reported once, not every frame";
  EXPECT_NE(log_[0].find(path_), std::string::npos) << log_[0];
  EXPECT_NE(log_[0].find("could not save 2 changes"), std::string::npos) << log_[0];

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Mode joins the two changes left from the failed commits, and one successful commit then writes
  // all three.
  s->writeInt("Mode", 1);
  s->commit();
  EXPECT_EQ(s->pendingChanges(), 0u);
  EXPECT_EQ(rowsOnDisk(path_), (std::map<std::string, int64_t>{{"Levels", 3}, {"Mode", 1}, {"TotalSP", 20}}));
  // The second line marks the recovery, so a log shows both the start and the end of a stretch
  // without saving.
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[1].find("saved the delayed changes"), std::string::npos) << log_[1];
}

TEST_F(SqliteStoreTest, EmptyFileIsAFreshStore) {
  // No store has been opened yet to create the folder, so the test makes it before placing its own
  // file there.
  fs::create_directories(fs::path(path_).parent_path());
  // SQLite treats a file of zero bytes as a new, empty database, so nothing is lost by using it.
  // The OneByte case below draws the line: a single byte already counts as damage.
  writeFile(path_, "");
  auto s = open();
  EXPECT_TRUE(s->all().empty());
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(asideFiles().empty());
}

struct BadFile {
  // Used as the test's name suffix by the generator below, so it must be unique and made of
  // characters GoogleTest accepts in a name.
  const char* name;
  // Creates the bad file at the path it is given; the test has already made the parent folder.
  std::function<void(const std::string& path)> make;
  const char* reason;  // part of the log line
  friend void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }
};

// A sound settings database with enough rows to span many pages.
void makeBigStore(const std::string& path) {
  // One transaction around the 400 inserts avoids a separate commit for each. The keys alone come
  // to 26,690 bytes, more than six pages of 4096.
  std::string sql = "BEGIN;";
  for (int i = 0; i < 400; ++i)
    sql += "INSERT INTO settings VALUES('key-" + std::to_string(i) + std::string(60, 'x') + "', 1);";
  sql += "COMMIT;";
  {
    // Opening the store creates the settings table in its own form. The scope closes it again, so
    // the file is free before rawExec adds rows.
    auto s = SqliteStore::open(path, {});
    s->writeInt("seed", 1);
  }
  rawExec(path, sql);
}

// Each row pairs a way to spoil the file with the words the log must use for it, so a file refused
// for the wrong reason fails the test too.
const BadFile kBadFiles[] = {
    {"Garbage",
     [](const std::string& p) {
       // The length 27 covers the 26 bytes spelled out and the literal's closing zero. With the
       // filler the file is 5027 bytes long, so it is refused for its content and not for being
       // too short.
       writeFile(p, std::string("\x01\x02garbage, not a database\xff", 27) + std::string(5000, 'z'));
     },
     "is not a SQLite database"},
    {"DamagedPages",
     [](const std::string& p) {
       makeBigStore(p);
       std::string bytes = readFile(p);
       // A failed ASSERT leaves only this lambda; the test stops because it checks HasFatalFailure
       // after calling make.
       ASSERT_GT(bytes.size(), 3 * 4096u);
       // With 4096-byte pages this overwrites the second and third page, bytes 4096 to 12287. The
       // first page, which has the file header, stays whole, so the file still looks like SQLite
       // and the damage has to be found further in.
       for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
       writeFile(p, bytes);
     },
     "corrupt"},
    {"ForeignTables", [](const std::string& p) { rawExec(p, "CREATE TABLE scores(name TEXT, points REAL)"); },
     "no settings table; tables: scores"},
    {"WrongColumns",
     [](const std::string& p) { rawExec(p, "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT)"); },
     "settings columns: key TEXT, value TEXT"},
    {"FolderInTheWay", [](const std::string& p) { fs::create_directories(p + "/inside"); }, "cannot be read"},
    // SQLite itself reads a single byte as an empty database.
    {"OneByte", [](const std::string& p) { writeFile(p, "S"); }, "it holds only 1 byte"},
    {"CutInsideTheHeader", [](const std::string& p) { writeFile(p, std::string("SQLite format 3\0", 12)); },
     "it holds only 12 bytes"},
    {"ViewNamedSettings",
     [](const std::string& p) { rawExec(p, "CREATE VIEW settings AS SELECT 'TotalSP' AS key, 5 AS value"); },
     "no settings table; it holds view settings"},
};

class BadFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsMovedAsideAndAFreshStoreStarts) {
  fs::create_directories(fs::path(path_).parent_path());
  GetParam().make(path_);
  ASSERT_FALSE(HasFatalFailure());
  // FolderInTheWay puts a directory at the path, which has no bytes to compare; for that case only
  // the kind of the moved item is checked.
  const bool wasFile = fs::is_regular_file(path_);
  // Read before the store opens, because afterwards a fresh database stands at this path.
  const std::string original = wasFile ? readFile(path_) : "";

  {
    auto s = open();
    EXPECT_TRUE(s->all().empty());
    s->writeInt("Levels", 4);
    s->commit();
  }
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(fs::is_regular_file(aside[0]), wasFile);
  if (wasFile) {
    EXPECT_EQ(readFile(aside[0]), original) << "the bad file is kept byte for byte";
  }
  ASSERT_EQ(log_.size(), 1u);
  const std::string& line = log_[0];
  EXPECT_NE(line.find(path_), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
  // The log must give the exact new location, so that someone reading it can find the old file.
  EXPECT_NE(line.find("moved it to " + aside[0]), std::string::npos) << line;
  EXPECT_NE(line.find("fresh database"), std::string::npos) << line;
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("starts over"), std::string::npos) << notices_[0];
  EXPECT_NE(notices_[0].find(fs::path(path_).parent_path().string()), std::string::npos) << notices_[0];

  // The fresh store is a normal one from now on.
  auto s = open();
  EXPECT_EQ(s->all(), (std::map<std::string, int32_t>{{"Levels", 4}}));
  // The count still being 1 shows that the reopened store found its own fresh file sound.
  EXPECT_EQ(log_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Store, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings table as the game writes it, with something attached that could change what a
// commit does or what a read sees.
struct SchemaExtra {
  const char* name;
  const char* sql;
  const char* described;  // part of the log line
  friend void PrintTo(const SchemaExtra& e, std::ostream* os) { *os << e.name; }
};

// The triggers show why such a file cannot simply be used: with them in place, an insert or update
// would leave the settings table empty. The other rows are harmless to the data but are set aside
// under the same rule.
const SchemaExtra kSchemaExtras[] = {
    {"TriggerThatEmptiesTheTable",
     "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END;"
     "CREATE TRIGGER wipe2 AFTER UPDATE ON settings BEGIN DELETE FROM settings; END",
     "trigger wipe, trigger wipe2"},
    {"AnotherTable", "CREATE TABLE scores(name TEXT)", "table scores"},
    {"AnIndex", "CREATE INDEX byValue ON settings(value)", "index byValue"},
    {"AView", "CREATE VIEW rich AS SELECT * FROM settings WHERE value > 100", "view rich"},
};

class SchemaExtraTest : public SqliteStoreTest, public ::testing::WithParamInterface<SchemaExtra> {};

// Unlike the unusable files above, the settings table here can still be read, so its entries are
// carried into the fresh database and only the extra objects stay behind with the old file.
TEST_P(SchemaExtraTest, TheFileIsSetAsideAndItsEntriesGoOnInAFreshOne) {
  {
    // The entries are stored and the store closed before the extra SQL runs; with the triggers
    // already there, these inserts would wipe themselves.
    auto s = open();
    s->writeInt("Levels", 20);
    s->writeInt("TotalSP", 900);
  }
  rawExec(path_, GetParam().sql);
  ASSERT_FALSE(HasFatalFailure());
  // Empties the log so that the counts below belong to the opens that meet the altered schema.
  log_.clear();
  {
    auto s = open();
    EXPECT_EQ(s->all(), (std::map<std::string, int32_t>{{"Levels", 20}, {"TotalSP", 900}}));
    s->writeInt("TotalSP", 1000);
    s->writeInt("Mode", 1);
    s->commit();
    EXPECT_EQ(s->pendingChanges(), 0u);
  }
  ASSERT_EQ(asideFiles().size(), 1u);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("besides the settings table it holds " + std::string(GetParam().described)),
            std::string::npos)
      << log_[0];
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("your progress was kept"), std::string::npos) << notices_[0];
  // What was committed is what the next start reads, and it finds nothing more to report.
  EXPECT_EQ(open()->all(), (std::map<std::string, int32_t>{{"Levels", 20}, {"Mode", 1}, {"TotalSP", 1000}}));
  EXPECT_EQ(log_.size(), 1u);
  // Another connection sees Levels, Mode and TotalSP, so no trigger came along into the new file.
  EXPECT_EQ(rowsOnDisk(path_).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Store, SchemaExtraTest, ::testing::ValuesIn(kSchemaExtras),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadEntry {
  const char* name;
  // Spliced in directly after the two good rows of one INSERT, so it starts with a parenthesis and
  // has no leading comma.
  const char* rows;  // VALUES list of bad rows, beside the good ones
  // Has to equal the number of rows in the list above; both the log line and the notice are
  // checked against it.
  int count;
  const char* described;  // part of the log line
  friend void PrintTo(const BadEntry& b, std::ostream* os) { *os << b.name; }
};

// The column's INTEGER affinity leaves these values as they are: 'lots' stays text and 3.5 stays
// real. The two range cases would look plausible if cut to 32 bits: 4294967296 would become 0, and
// -2147483649 would become 2147483647. In BlobKey the value is fine and the key's type is what is
// wrong. In Several, 1e12 is a whole number but too large for int32.
const BadEntry kBadEntries[] = {
    {"Text", "('TotalSP', 'lots')", 1, "\"TotalSP\" holds the text lots"},
    {"Real", "('TotalSP', 3.5)", 1, "\"TotalSP\" holds the real 3.5"},
    {"Blob", "('TotalSP', x'00ff')", 1, "\"TotalSP\" holds a blob of 2 bytes"},
    {"BeyondInt32", "('TotalSP', 4294967296)", 1, "\"TotalSP\" holds the integer 4294967296"},
    {"BelowInt32", "('TotalSP', -2147483649)", 1, "the integer -2147483649"},
    {"EmptyText", "('TotalSP', '')", 1, "\"TotalSP\" holds an empty text"},
    {"NoValue", "('TotalSP', NULL)", 1, "\"TotalSP\" holds no value"},
    {"BlobKey", "(x'4c6576656c7332', 5)", 1, "\"Levels2\" holds the integer 5"},
    {"Several", "('TotalSP', 'lots'), ('CartNo', 2.5), ('Mode', x'01'), ('Levels2', 1e12)", 4, "4 entries"},
};

class BadEntryTest : public SqliteStoreTest, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(BadEntryTest, OnlyTheBadEntriesGoAndACopyOfTheWholeFileIsKept) {
  fs::create_directories(fs::path(path_).parent_path());
  // Declared without NOT NULL, as another tool might have made it.
  rawExec(path_, std::string("CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER) WITHOUT ROWID;"
                             "INSERT INTO settings VALUES ('Levels', 7), ('LevelIndex', -3), ") +
                     GetParam().rows);
  ASSERT_FALSE(HasFatalFailure());
  // Taken before the store opens, because the repair changes this file in place and only the copy
  // keeps the old bytes.
  const std::string original = readFile(path_);
  const std::map<std::string, int32_t> good{{"LevelIndex", -3}, {"Levels", 7}};
  {
    auto s = open();
    EXPECT_EQ(s->all(), good);
    EXPECT_FALSE(s->hasKey("TotalSP"));
    EXPECT_EQ(s->readInt("TotalSP"), 0);
    // Reuses the key that was removed in most cases, to show that the repair left room for a new
    // value. Closing the store commits it.
    s->writeInt("TotalSP", 40);
  }
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), original) << "the damaged file is kept byte for byte";
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("holds " + std::to_string(GetParam().count) + " entries"), std::string::npos)
      << log_[0];
  EXPECT_NE(log_[0].find(GetParam().described), std::string::npos) << log_[0];
  EXPECT_NE(log_[0].find(aside[0]), std::string::npos) << log_[0];
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find(std::to_string(GetParam().count) + " saved settings were damaged"),
            std::string::npos)
      << notices_[0];
  EXPECT_NE(notices_[0].find(fs::path(path_).parent_path().string()), std::string::npos) << notices_[0];

  // Repaired in place: the next start finds nothing to report.
  auto s = open();
  EXPECT_EQ(s->readInt("TotalSP"), 40);
  EXPECT_EQ(s->readInt("Levels"), 7);
  EXPECT_EQ(log_.size(), 1u);
  // Still one copy: the second open found no bad entry and so set nothing aside.
  EXPECT_EQ(asideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Store, BadEntryTest, ::testing::ValuesIn(kBadEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, RepeatedBadFilesGetDistinctNamesAndNothingIsOverwritten) {
  fs::create_directories(fs::path(path_).parent_path());
  for (int i = 0; i < 3; ++i) {
    writeFile(path_, "junk " + std::to_string(i));
    // The temporary store moves the junk away, creates a fresh database and closes at once; the
    // next round overwrites that database with new junk.
    open();
  }
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> contents;
  for (const auto& a : aside) contents.push_back(readFile(a));
  // The order of the aside files need not be the order they were made in, so the contents are
  // sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"junk 0", "junk 1", "junk 2"}));
}

TEST_F(SqliteStoreTest, WriteAheadLogMovesWithTheBadFile) {
  // Another program's database whose latest rows are still only in its
  // write-ahead log: a snapshot taken while its connection is open.
  fs::create_directories(fs::path(path_).parent_path());
  const std::string snap = dir_ + "/snapshot";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; CREATE TABLE scores(name TEXT, points INTEGER);"
                         "INSERT INTO scores VALUES('elf', 12)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Copied while the connection is open, because closing the last connection would move the rows
  // into the database and delete the log.
  fs::copy_file(path_, snap);
  fs::copy_file(path_ + "-wal", snap + "-wal");
  sqlite3_close(db);  // checkpoints and removes its log
  // The snapshot replaces the tidily closed database, and its log follows under the matching name.
  // SQLite finds a log only as the database's name plus "-wal".
  fs::rename(snap, path_);
  fs::rename(snap + "-wal", path_ + "-wal");
  const std::string wal = readFile(path_ + "-wal");
  ASSERT_FALSE(wal.empty());

  auto s = open();
  EXPECT_TRUE(s->all().empty());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("tables: scores"), std::string::npos) << log_[0];
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0] + "-wal"), wal) << "the log stays beside its database";
  // The fresh store may have a log of its own at this path, so the test only rules out that it is
  // the old one.
  EXPECT_FALSE(fs::exists(path_ + "-wal") && readFile(path_ + "-wal") == wal);

  // The moved pair is still the whole database.
  ASSERT_EQ(sqlite3_open(aside[0].c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT points FROM scores WHERE name = 'elf'", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 12);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(SqliteStoreTest, FileLockedByAnotherProgramIsLeftAlone) {
  open()->writeInt("TotalSP", 77);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // The locking mode is needed as well: in write-ahead mode BEGIN EXCLUSIVE alone still lets other
  // connections read. Together they shut the store out completely.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // A locked file makes open() throw. Falling back to memory or a fresh database would hide
  // progress that is still intact.
  try {
    open();
    ADD_FAILURE() << "expected std::runtime_error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
  }
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  // In exclusive locking mode the COMMIT does not give up the lock; closing the connection does,
  // and the last open depends on it.
  sqlite3_close(other);
  EXPECT_TRUE(asideFiles().empty()) << "a sound file must not be moved aside for being busy";
  EXPECT_EQ(open()->readInt("TotalSP"), 77);
}

TEST_F(SqliteStoreTest, MissingFoldersAreCreated) {
  path_ = dir_ + "/a/b/c/settings.db";
  open()->writeInt("Mode", 1);
  EXPECT_EQ(open()->readInt("Mode"), 1);
}

TEST_F(SqliteStoreTest, FolderThatCannotBeWrittenKeepsSettingsInMemoryAndRetriesAtEveryCommit) {
  // A folder whose parent is a plain file cannot be made, even by root.
  writeFile(dir_ + "/plainfile", "x");
  path_ = dir_ + "/plainfile/data/settings.db";
  auto s = open();
  EXPECT_TRUE(s->inMemory());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find(path_), std::string::npos) << log_[0];
  EXPECT_NE(log_[0].find("in memory"), std::string::npos) << log_[0];
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("Progress will not be kept"), std::string::npos) << notices_[0];
  EXPECT_NE(notices_[0].find(dir_ + "/plainfile/data"), std::string::npos) << notices_[0];

  s->writeInt("TotalSP", 120);
  s->commit();
  s->commit();
  // Both commits failed, yet TotalSP stays queued as one change and can still be read.
  EXPECT_EQ(s->pendingChanges(), 1u);
  EXPECT_EQ(s->readInt("TotalSP"), 120);
  EXPECT_FALSE(s->lastError().empty());
  EXPECT_EQ(log_.size(), 1u) << "told once, not every frame";
  // The attempts to create the folder must leave the plain file in the way untouched.
  EXPECT_EQ(readFile(dir_ + "/plainfile"), "x");

  // The folder becomes writable: the next commit gets through.
  fs::remove(dir_ + "/plainfile");
  // Adds a second change, so the successful commit has to bring both this one and the earlier
  // TotalSP to disk.
  s->writeInt("Levels", 2);
  s->commit();
  EXPECT_FALSE(s->inMemory());
  EXPECT_EQ(s->pendingChanges(), 0u);
  EXPECT_EQ(rowsOnDisk(path_), (std::map<std::string, int64_t>{{"Levels", 2}, {"TotalSP", 120}}));
  ASSERT_EQ(notices_.size(), 2u);
  EXPECT_NE(notices_[1].find("saved again"), std::string::npos) << notices_[1];
}

// A disk with no room left: in a child process whose files may not grow (every write fails, as
// on a full disk), `body` runs and returns what it saw, one item a line; the child's own
// assertions would be lost, so the test asserts on the lines. `room()` gives the disk room again.
std::vector<std::string> onAFullDisk(const std::function<std::string()>& body) {
  int fds[2];
  // This single line makes the caller's comparison of the report fail, so a missing pipe cannot
  // pass as a result.
  if (pipe(fds) != 0) return {"pipe failed"};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // By default this signal ends a process that writes past the limit. Ignored, the write fails
    // with an error instead, which is what the store has to cope with.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops to 0. The hard limit stays, which is what allows room() to raise
    // it again in the same process.
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string report = body();
    // The file size limit applies to regular files and not to pipes, so the report still gets out.
    const ssize_t n = write(fds[1], report.data(), report.size());
    // _exit keeps the child from running the test program's own exit handlers. A short write turns
    // into status 1, which the parent reports.
    _exit(n == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  // The parent's copy of the write end must be closed, or the loop below would never see the end
  // of the input.
  close(fds[1]);
  std::string report;
  char buf[4096];
  // Reads to the end before waiting for the child; the other way round, a report larger than the
  // pipe's buffer would block both processes.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << status;
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

void room() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // An unprivileged process may raise its soft limit as far as the hard one.
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(SqliteStoreTest, AFullDiskAtTheFirstStartSetsNothingAsideAndSavesOnceThereIsRoom) {
  const std::vector<std::string> seen = onAFullDisk([this] {
    auto s = open();
    std::string report = s->inMemory() ? "in memory\n" : "on disk\n";
    for (int frame = 1; frame <= 600; ++frame) {
      s->writeInt("TotalSP", frame);
      s->commit();
    }
    // All 600 frames write the same key, so one change is pending and its value is 600.
    report += "pending " + std::to_string(s->pendingChanges()) + "\n";
    std::string files;
    for (const auto& e : fs::directory_iterator(fs::path(path_).parent_path()))
      files += " " + e.path().filename().string();
    report += "files" + files + "\n";
    room();
    s->writeInt("Levels", 2);
    s->commit();
    report += s->inMemory() ? "still in memory\n" : "saved\n";
    // The child works on its own copy of the fixture, so its notices reach the parent's assertions
    // only through the report.
    for (const auto& n : notices_) report += "notice " + n + "\n";
    return report;
  });
  // Guards the indexing below; the exact count is checked after the first four lines, so a wrong
  // state is reported before a surplus notice.
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(seen[0], "in memory");
  EXPECT_EQ(seen[1], "pending 1");
  EXPECT_EQ(seen[2], "files settings.db") << "an empty, never-written file is not damage";
  EXPECT_EQ(seen[3], "saved");
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_NE(seen[4].find("Progress will not be kept"), std::string::npos) << seen[4];
  EXPECT_NE(seen[5].find("saved again"), std::string::npos) << seen[5];
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_EQ(rowsOnDisk(path_), (std::map<std::string, int64_t>{{"Levels", 2}, {"TotalSP", 600}}));
}

TEST_F(SqliteStoreTest, AFullDiskLeavesASoundFileAsItIs) {
  open()->writeInt("Levels", 20);
  // The store above has closed, so these bytes are the settled file that must come through the
  // failed writes unchanged.
  const std::string before = readFile(path_);
  const std::vector<std::string> seen = onAFullDisk([this] {
    auto s = open();
    std::string report = "Levels " + std::to_string(s->readInt("Levels")) + "\n";
    s->writeInt("TotalSP", 5);
    for (int frame = 0; frame < 60; ++frame) s->commit();
    report += "pending " + std::to_string(s->pendingChanges()) + "\n";
    return report;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Levels 20", "pending 1"}))
      << "read, though it cannot be written";
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_EQ(readFile(path_), before);
  EXPECT_EQ(open()->readInt("Levels"), 20);
}

TEST_F(SqliteStoreTest, ChangesThatCannotBeSavedAtCloseAreToldAtTheNextOpen) {
  open()->writeInt("TotalSP", 10);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    auto s = open();
    s->writeInt("TotalSP", 20);
    s->commitAtExit();
    // The final save failed as well, since the other connection holds the write lock until the
    // store is gone. The change stays pending, and the count of 1 turns up in the next session's
    // notice.
    EXPECT_EQ(s->pendingChanges(), 1u);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_TRUE(fs::exists(SqliteStore::unsavedNotePath(path_)));
  EXPECT_FALSE(fs::is_symlink(SqliteStore::unsavedNotePath(path_)));
  notices_.clear();
  // The note only reports the loss: the value is still the 10 that was saved, and the 20 is not
  // restored.
  EXPECT_EQ(open()->readInt("TotalSP"), 10);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("last session could not be saved: 1 changes"), std::string::npos) << notices_[0];
  EXPECT_FALSE(fs::exists(SqliteStore::unsavedNotePath(path_))) << "told once";
}

TEST_F(SqliteStoreTest, TheNoteOfUnsavedChangesIsNotWrittenThroughALink) {
  open()->writeInt("TotalSP", 10);
  const std::string outside = dir_ + "/outside.txt";
  writeFile(outside, "not the game's");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    auto s = open();
    s->writeInt("TotalSP", 20);
    // The link is planted while the store is open, so it is already in place when the destructor
    // fails to save and goes to write its note.
    fs::create_symlink(outside, SqliteStore::unsavedNotePath(path_));
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(readFile(outside), "not the game's");
  ASSERT_FALSE(log_.empty());
  // Looks at the last line only, because the failed save may have logged lines of its own before
  // it.
  EXPECT_NE(log_.back().find("is a symbolic link"), std::string::npos) << log_.back();
  notices_.clear();
  open();
  ASSERT_EQ(notices_.size(), 1u) << "the link is not read as the note either";
  // With no readable note the number of lost changes is unknown, so the notice speaks of some
  // changes and gives no count.
  EXPECT_NE(notices_[0].find("some changes were lost"), std::string::npos) << notices_[0];
  EXPECT_EQ(readFile(outside), "not the game's");
}

}  // namespace
}  // namespace sc::test

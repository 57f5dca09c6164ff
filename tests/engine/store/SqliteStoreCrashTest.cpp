// The store under a process kill, and with a write-ahead log damaged after one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "engine/store/StoreFixture.hpp"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

// ---- process kill -----------------------------------------------------------

// Runs `body` in a forked child with its own store at `path`. `body` reports
// through the pipe; the child then waits to be killed. Returns the pipe's
// read end and the child's pid.
struct Child {
  pid_t pid = -1;
  int fd = -1;
};

Child spawn(const std::string& path, const std::function<void(SqliteStore&, int fd)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    try {
      auto s = SqliteStore::open(path, {});
      body(*s, fds[1]);
      for (;;) pause();  // the store's destructor must never run: the kill is the point
    } catch (...) {
    }
    _exit(3);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Kills the child with SIGKILL and reaps it; false if it had already exited.
bool killChild(Child& c) {
  kill(c.pid, SIGKILL);
  int status = 0;
  waitpid(c.pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void notify(int fd) {
  const char b = 'k';
  if (write(fd, &b, 1) != 1) _exit(4);
}

bool awaitNotice(int fd) {
  char b = 0;
  return read(fd, &b, 1) == 1;
}

std::string frameKey(int i) { return "k" + std::to_string(i); }

TEST_F(SqliteStoreTest, KillAfterCommitKeepsCommittedFramesAndLosesTheOpenOne) {
  Child c = spawn(path_, [](SqliteStore& s, int fd) {
    s.writeInt("TotalSP", 500);
    s.writeInt("Levels", 2);
    s.commit();
    s.writeInt("Mode", 1);
    s.commit();
    // A frame in progress: its writes are only in memory.
    s.writeInt("TotalSP", 9999);
    s.writeInt("CartNo", 4);
    notify(fd);
  });
  ASSERT_TRUE(awaitNotice(c.fd)) << "child failed before reaching the kill point";
  ASSERT_TRUE(killChild(c));
  close(c.fd);

  auto s = open();
  EXPECT_EQ(s->all(), (std::map<std::string, int32_t>{{"Levels", 2}, {"Mode", 1}, {"TotalSP", 500}}));
}

TEST_F(SqliteStoreTest, KillInTheMiddleOfAFramesWritesKeepsNoneOfThem) {
  Child c = spawn(path_, [](SqliteStore& s, int fd) {
    for (int i = 0; i < 10; ++i) s.writeInt(frameKey(i), 1);
    s.commit();
    for (int i = 0; i < 5; ++i) s.writeInt(frameKey(i), 2);
    s.writeInt("new", 2);
    notify(fd);  // killed here, halfway through the second frame's writes
  });
  ASSERT_TRUE(awaitNotice(c.fd));
  ASSERT_TRUE(killChild(c));
  close(c.fd);

  auto s = open();
  EXPECT_FALSE(s->hasKey("new"));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s->readInt(frameKey(i)), 1) << frameKey(i);
}

TEST_F(SqliteStoreTest, KillDuringBusyCommitsNeverLeavesHalfAFrameOrLosesAReportedCommit) {
  // The child commits frames of ten writes as fast as it can and reports each
  // frame number once its commit returned; the kill lands at an arbitrary point,
  // usually inside a commit.
  int32_t lastSeen = 0;
  for (int round = 0; round < 6; ++round) {
    Child c = spawn(path_, [](SqliteStore& s, int fd) {
      for (int32_t frame = s.readInt("k0") + 1;; ++frame) {
        for (int i = 0; i < 10; ++i) s.writeInt(frameKey(i), frame);
        s.commit();
        if (write(fd, &frame, sizeof frame) != sizeof frame) _exit(4);
      }
    });
    const int wanted = 40 + round * 53;
    int32_t reported = lastSeen, frame = 0;
    for (int got = 0; got < wanted && read(c.fd, &frame, sizeof frame) == sizeof frame; ++got)
      reported = frame;
    ASSERT_TRUE(killChild(c)) << "child stopped on its own in round " << round;
    while (read(c.fd, &frame, sizeof frame) == sizeof frame)
      reported = frame;  // drain what was sent before the kill
    close(c.fd);
    ASSERT_GT(reported, lastSeen) << "round " << round;

    auto s = open();
    const int32_t stored = s->readInt("k0");
    for (int i = 1; i < 10; ++i)
      ASSERT_EQ(s->readInt(frameKey(i)), stored) << "half a frame in round " << round;
    EXPECT_GE(stored, reported) << "a commit that returned was lost";
    EXPECT_LE(stored, reported + 1);
    lastSeen = stored;
  }
  EXPECT_TRUE(log_.empty());
}

// ---- damaged write-ahead log ------------------------------------------------

uint32_t bigEndianAt(const std::string& b, size_t at) {
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

struct WalDamage {
  const char* name;
  int commits;  // frames of ten writes the killed child committed
  // Changes the log's bytes; returns false to leave it as it is.
  std::function<bool(std::string& wal)> damage;
  bool damaged;
  friend void PrintTo(const WalDamage& d, std::ostream* os) { *os << d.name; }
};

// Byte `offset` into the page of frame `frame` (from 0) of a log.
size_t pageByte(const std::string& wal, size_t frame, size_t offset) {
  const size_t pageSize = bigEndianAt(wal, 8);
  return 32 + frame * (24 + pageSize) + 24 + offset;
}

const WalDamage kWalDamages[] = {
    {"PageInTheMiddle", 30,
     [](std::string& w) {
       const size_t frames = (w.size() - 32) / (24 + bigEndianAt(w, 8));
       w[pageByte(w, frames / 2, 100)] ^= 0x5a;
       return true;
     },
     true},
    {"FrameSalt", 30,
     [](std::string& w) {
       const size_t frames = (w.size() - 32) / (24 + bigEndianAt(w, 8));
       w[pageByte(w, frames / 2, 0) - 24 + 9] ^= 0x10;  // looks like the end of the log, but frames follow
       return true;
     },
     true},
    {"LastFrameSalt", 30,
     [](std::string& w) {
       const size_t frames = (w.size() - 32) / (24 + bigEndianAt(w, 8));
       w[pageByte(w, frames - 1, 0) - 24 + 14] ^= 0x01;  // nothing follows, but the checksum runs on
       return true;
     },
     true},
    {"HeaderChecksum", 30,
     [](std::string& w) {
       w[27] ^= 0x01;
       return true;
     },
     true},
    {"LastFrame", 30,
     [](std::string& w) {
       const size_t frames = (w.size() - 32) / (24 + bigEndianAt(w, 8));
       w[pageByte(w, frames - 1, 7)] ^= 0x01;
       return true;
     },
     true},
    // Past a checkpoint the log starts over and the old frames after the new
    // ones carry another salt: that is how a log ends, not damage.
    {"OldFramesAfterARestart", 1300, [](std::string&) { return false; }, false},
};

class WalDamageTest : public SqliteStoreTest, public ::testing::WithParamInterface<WalDamage> {};

TEST_P(WalDamageTest, IsKeptAsideWithTheDatabaseAndTheRestIsRecovered) {
  const int commits = GetParam().commits;
  Child c = spawn(path_, [commits](SqliteStore& s, int fd) {
    for (int32_t frame = 1; frame <= commits; ++frame) {
      for (int i = 0; i < 10; ++i) s.writeInt(frameKey(i), frame);
      s.commit();
    }
    notify(fd);
  });
  ASSERT_TRUE(awaitNotice(c.fd));
  ASSERT_TRUE(killChild(c));
  close(c.fd);

  std::string wal = readFile(path_ + "-wal");
  ASSERT_GT(wal.size(), 32u);
  if (GetParam().damage(wal)) writeFile(path_ + "-wal", wal);
  const std::string db = readFile(path_);

  auto s = open();
  const int32_t stored = s->readInt("k0");
  for (int i = 1; i < 10; ++i) EXPECT_EQ(s->readInt(frameKey(i)), stored) << "half a frame";
  if (!GetParam().damaged) {
    EXPECT_EQ(stored, commits);
    EXPECT_TRUE(log_.empty()) << log_[0];
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(asideFiles().empty());
    return;
  }
  EXPECT_LT(stored, commits) << "SQLite cannot replay past the damage";
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), db) << "the database as it was";
  EXPECT_EQ(readFile(aside[0] + "-wal"), wal) << "the damaged log as it was";
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("write-ahead log of " + path_ + " is damaged"), std::string::npos) << log_[0];
  EXPECT_NE(log_[0].find(aside[0]), std::string::npos) << log_[0];
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("The last saves were damaged"), std::string::npos) << notices_[0];
  EXPECT_NE(notices_[0].find(fs::path(path_).parent_path().string()), std::string::npos) << notices_[0];

  // From here on the store is a normal one.
  s->writeInt("k0", 99);
  s.reset();
  EXPECT_EQ(open()->readInt("k0"), 99);
  EXPECT_EQ(log_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Store, WalDamageTest, ::testing::ValuesIn(kWalDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sc::test

// The store's faults as the player meets them: a second game on the same
// data folder, a folder that cannot be written, damaged settings told at
// start, and a quit with changes that could not be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.hpp"

namespace sc::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs SQL on a database through a connection of its own.
void rawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  const std::string msg = sqlite3_errmsg(db);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

struct Game {
  pid_t pid = -1;
  int in = -1;           // the driver's standard input
  std::string out, err;  // files of its standard output and error
};

// One scene with nothing in it, so a run is only the store and the driver.
class StoreFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(assets_ / "scenes");
    fs::create_directories(assets_ / "data");
    std::ofstream(assets_ / "scenes/Empty.json") << R"({"objects": [{"name": "Nothing"}]})";
    std::ofstream(assets_ / "data/config.json") << "{}";
  }

  // Starts the game reading driver commands from a pipe; its output goes to files of its own.
  Game start(const std::string& data) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const std::string n = std::to_string(runs_++);
    const std::string out = output_ / ("out" + n), err = output_ / ("err" + n);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[0], 0);
      close(fds[1]);
      const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(o, 1);
      dup2(e, 2);
      execl(SANTA_BINARY, SANTA_BINARY, "--headless", "--assets", assets_.path().c_str(), "--data",
            data.c_str(), "--scene", "Empty", "--script", "-", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[0]);
    return {pid, fds[1], out, err};
  }

  void send(const Game& g, const std::string& lines) {
    ASSERT_EQ(write(g.in, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  }

  // Ends the script and waits for the game; returns its exit status.
  int finish(Game& g) {
    close(g.in);
    int status = 0;
    waitpid(g.pid, &status, 0);
    lines_.clear();
    std::istringstream out(readFile(g.out));
    for (std::string l; std::getline(out, l);) lines_.push_back(json::parse(l));
    err_ = readFile(g.err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int run(const std::string& data, const std::string& script) {
    Game g = start(data);
    send(g, script + "\n");
    return finish(g);
  }

  std::vector<json> with(const std::string& key) const {
    std::vector<json> out;
    for (const json& l : lines_)
      if (l.contains(key)) out.push_back(l);
    return out;
  }

  int storeValue(const std::string& key) const {
    for (const json& l : lines_)
      if (l.value("store", "") == key) return l["value"].get<int>();
    return -1;
  }

  TempDir assets_, output_, data_;
  int runs_ = 0;
  std::vector<json> lines_;
  std::string err_;
};

// Every file of a folder with its bytes.
std::map<std::string, std::string> contents(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename().string()] = readFile(e.path());
  return out;
}

TEST_F(StoreFaultsTest, SecondGameOnTheSameFolderSaysSoExitsTwoAndWritesNothing) {
  Game first = start(data_.path());
  send(first, "store TotalSP 780\nframes 1\nstore TotalSP\n");
  // The first game has made its files and committed once it answers.
  for (int i = 0; i < 1000 && readFile(first.out).find("\"store\"") == std::string::npos; ++i) usleep(10000);
  ASSERT_NE(readFile(first.out).find("\"store\""), std::string::npos);
  const auto before = contents(data_.path());

  EXPECT_EQ(run(data_.path(), "store TotalSP 5\nstore Levels 9\nframes 30\nquit"), 2);
  EXPECT_TRUE(lines_.empty());
  EXPECT_NE(err_.find("already running on the data folder " + data_.path()), std::string::npos) << err_;
  EXPECT_NE(err_.find("process " + std::to_string(first.pid)), std::string::npos) << err_;
  EXPECT_EQ(contents(data_.path()), before) << "the second game wrote to the folder";

  send(first, "store TotalSP\n");
  EXPECT_EQ(finish(first), 0);
  EXPECT_EQ(storeValue("TotalSP"), 780);
  // The lock goes with the first game: the folder is free again.
  EXPECT_EQ(run(data_.path(), "store TotalSP"), 0);
  EXPECT_EQ(storeValue("TotalSP"), 780);
}

TEST_F(StoreFaultsTest, FolderThatCannotBeWrittenStartsInMemoryAndSaysProgressWillNotBeKept) {
  // Root writes through any mode bits; a folder whose parent is a plain file fails for root too.
  std::ofstream(data_ / "plainfile") << "x";
  const std::string data = data_ / "plainfile/santa-cart";
  EXPECT_EQ(run(data, "store TotalSP 5\nframes 3\nstore TotalSP"), 3);
  const auto notices = with("notice");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["notice"],
            "Progress will not be kept: the data folder " + data + " cannot be written");
  EXPECT_EQ(storeValue("TotalSP"), 5) << "the game goes on with the settings in memory";
  EXPECT_NE(err_.find("1 changes could not be saved to " + data + "/settings.db"), std::string::npos) << err_;
  EXPECT_EQ(readFile(data_ / "plainfile"), "x");
}

TEST_F(StoreFaultsTest, QuitWithChangesThatCannotBeWrittenSaysSoExitsNonZeroAndTellsTheNextStart) {
  ASSERT_EQ(run(data_.path(), "store TotalSP 100\nframes 1"), 0);
  // Another program holds the file's write lock for the whole run, as a full disk would refuse every write.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data_ / "settings.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(run(data_.path(), "store TotalSP 250\nframes 2\nquit"), 3);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_NE(err_.find("1 changes could not be saved"), std::string::npos) << err_;
  const auto during = with("notice");
  ASSERT_EQ(during.size(), 1u);
  EXPECT_NE(during[0]["notice"].get<std::string>().find("Progress cannot be saved right now"),
            std::string::npos);

  EXPECT_EQ(run(data_.path(), "store TotalSP"), 0);
  EXPECT_EQ(storeValue("TotalSP"), 100);
  const auto next = with("notice");
  ASSERT_EQ(next.size(), 1u);
  EXPECT_NE(next[0]["notice"].get<std::string>().find("last session could not be saved"), std::string::npos)
      << next[0];
}

TEST_F(StoreFaultsTest, LinksInTheDataFolderAreNotFollowedOutOfIt) {
  TempDir outside;
  const char* const kLinked[] = {"santa-cart.lock", "santa-cart.log", "analytics.jsonl"};
  for (const char* name : kLinked) {
    std::ofstream(outside / name) << "not the game's";
    fs::create_symlink(outside / name, data_ / name);
  }
  EXPECT_EQ(run(data_.path(), "store TotalSP 5\nframes 2\nstore TotalSP"), 0) << err_;
  EXPECT_EQ(storeValue("TotalSP"), 5);
  for (const char* name : kLinked) {
    EXPECT_EQ(readFile(outside / name), "not the game's") << name << " was written through its link";
    EXPECT_TRUE(fs::is_symlink(data_ / name)) << name;
  }
  EXPECT_NE(err_.find("santa-cart.log: it is a symbolic link"), std::string::npos) << err_;
  // With a log file of its own, the game names the links it did not follow there.
  fs::remove(data_ / "santa-cart.log");
  EXPECT_EQ(run(data_.path(), "store TotalSP"), 0);
  EXPECT_EQ(storeValue("TotalSP"), 5) << "the settings themselves were kept";
  const std::string log = readFile(data_ / "santa-cart.log");
  EXPECT_NE(log.find("santa-cart.lock: it is a symbolic link"), std::string::npos) << log;
  EXPECT_NE(log.find("analytics.jsonl: it is a symbolic link"), std::string::npos) << log;
  EXPECT_EQ(readFile(outside / "santa-cart.lock"), "not the game's");
}

struct Damage {
  const char* name;
  std::function<void(const std::string& db)> make;
  const char* notice;  // the start of the text told at start
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

const Damage kDamages[] = {
    {"BadEntry",
     [](const std::string& db) {
       rawExec(db,
               "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
               "INSERT INTO settings VALUES ('Levels', 4), ('TotalSP', 2.5)");
     },
     "1 saved settings were damaged and were reset; a copy is kept in "},
    {"NotADatabase", [](const std::string& db) { std::ofstream(db) << std::string(3000, 'z'); },
     "The saved progress could not be read and starts over; the old file is kept in "},
};

class StartNoticeTest : public StoreFaultsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(StartNoticeTest, IsADriverLineAndALogLineWithTheFolderOfTheCopy) {
  GetParam().make(data_ / "settings.db");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(run(data_.path(), "store TotalSP"), 0);
  const auto notices = with("notice");
  ASSERT_EQ(notices.size(), 1u);
  const std::string text = notices[0]["notice"];
  EXPECT_EQ(text, GetParam().notice + data_.path());
  EXPECT_NE(readFile(data_ / "santa-cart.log").find("notice: " + text), std::string::npos);
  EXPECT_EQ(storeValue("TotalSP"), 0);
  // Told once: the next start is quiet.
  EXPECT_EQ(run(data_.path(), "store TotalSP"), 0);
  EXPECT_TRUE(with("notice").empty());
}

INSTANTIATE_TEST_SUITE_P(Store, StartNoticeTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sc::test

#pragma once
// A settings store in a fresh temporary folder, with helpers to read, write
// and query its file behind the store's back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.hpp"
#include "support/TempDir.hpp"

namespace sc::test {

namespace fs = std::filesystem;

inline std::string readFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on the file through a connection of its own.
inline void rawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // ASSERT leaves just this function, so a caller has to check HasFatalFailure() before it relies
  // on the result.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  const std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = dir_ + "/data/settings.db"; }

  std::unique_ptr<SqliteStore> open() {
    // Both callbacks hold this, so a store must not outlive the fixture.
    return SqliteStore::open(
        path_, [this](std::string line) { log_.push_back(std::move(line)); },
        [this](std::string text) { notices_.push_back(std::move(text)); });
  }

  // Databases moved aside ("settings.db.corrupt-..."), without SQLite's sidecar files.
  std::vector<std::string> asideFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(path_).parent_path())) {
      const std::string name = e.path().filename().string();
      const bool sidecar = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (name.starts_with("settings.db.corrupt-") && !sidecar) out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  TempDir tmp_;
  std::string dir_ = tmp_.path(), path_;
  std::vector<std::string> log_, notices_;
};

}  // namespace sc::test

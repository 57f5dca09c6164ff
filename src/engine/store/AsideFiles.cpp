/*
 * Renames or copies a database to a timestamped name beside it. Both operations first pick one
 * free name and use it for the main file and the sidecars they handle, so SQLite still recognises
 * the set as belonging together. They stop at the first filesystem error and throw.
 */
#include "engine/store/AsideFiles.hpp"

#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace sc {

namespace fs = std::filesystem;

namespace {

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// A ".corrupt-<time>" name beside `path` that neither it nor a sidecar of it uses.
std::string freeAsideName(const std::string& path) {
  const std::string base = path + ".corrupt-" + timestamp();
  std::string aside = base;
  auto taken = [](const std::string& a) {
    if (pathPresent(a)) return true;
    for (const char* s : kSqliteSidecars) {
      if (pathPresent(a + s)) return true;
    }
    return false;
  };
  // The first try has no number: if "x.corrupt-<time>" is taken, "x.corrupt-<time>-2" is next,
  // then "-3".
  for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
  return aside;
}

}  // namespace

bool pathPresent(const std::string& p) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present. So does a path
  // that cannot be examined, since only a definite "not found" gives false.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

std::string moveAside(const std::string& path, const std::string& reason) {
  const std::string aside = freeAsideName(path);
  // Sidecars first: a stale write-ahead log left beside a fresh database
  // would be replayed into it.
  std::error_code ec;
  for (const char* s : kSqliteSidecars) {
    if (pathPresent(path + s)) {
      fs::rename(path + s, aside + s, ec);
      if (ec) break;
    }
  }
  // The database moves only once its sidecars have, so an error above leaves it at its old path.
  if (!ec) fs::rename(path, aside, ec);
  if (ec) {
    throw std::runtime_error("settings store: " + path + " " + reason + " and could not be moved aside to " +
                             aside + ": " + ec.message());
  }
  return aside;
}

std::string copyAside(const std::string& path) {
  const std::string aside = freeAsideName(path);
  std::error_code ec;
  fs::copy_file(path, aside, ec);
  // The "-shm" file is not copied: SQLite rebuilds that index from the log.
  if (!ec && pathPresent(path + "-wal")) fs::copy_file(path + "-wal", aside + "-wal", ec);
  if (ec) {
    throw std::runtime_error("settings store: could not copy " + path + " to " + aside + ": " + ec.message());
  }
  return aside;
}

}  // namespace sc

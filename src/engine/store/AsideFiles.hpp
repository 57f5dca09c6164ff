#pragma once
// Keeping a damaged settings database (and the files SQLite keeps beside it)
// under a free "<path>.corrupt-YYYYMMDD-HHMMSS" name. Nothing here deletes.

#include <string>

namespace sc {

/// Files SQLite keeps beside a database; they belong to it and go with it.
inline constexpr const char* kSqliteSidecars[] = {"-wal", "-shm", "-journal"};

/// Whether anything (a file, a folder, a dangling link) is at `path`.
bool pathPresent(const std::string& path);

/// Renames the database at `path` and its sidecars to a free aside name and
/// returns it. Throws std::runtime_error (naming both, with `reason`) when
/// that fails.
std::string moveAside(const std::string& path, const std::string& reason);

/// Copies the database at `path` and its write-ahead log, as they are, to a
/// free aside name and returns it. Throws std::runtime_error when that fails
/// (a partial copy is left for the player to look at, never removed).
std::string copyAside(const std::string& path);

}  // namespace sc

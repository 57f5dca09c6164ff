#pragma once
// Opening the settings database file: checking it, keeping damaged parts
// aside and repairing or replacing it, as SqliteStore::open() describes.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/store/SqliteStore.hpp"

namespace sc {

using SettingsValues = std::map<std::string, int32_t, std::less<>>;

/// No database can be written at the path now; `values` is what could be read.
struct CannotWrite : std::runtime_error {
  SettingsValues values;
  CannotWrite(const std::string& what, SettingsValues v) : std::runtime_error(what), values(std::move(v)) {}
};

struct Connected {
  sqlite3* db = nullptr;  // writable, in WAL mode, with the settings table
  SettingsValues values;  // its entries
};

/// Opens a writable, sound database at `path`, repairing or replacing what is
/// damaged (logged and told). Throws CannotWrite when nothing can be written
/// there, std::runtime_error when another program holds the file.
Connected connectSettingsFile(const std::string& path, const SqliteStore::LogLine& logLine,
                              const SqliteStore::Notice& notice);

/// Reads and removes the note of unsaved changes a closing store left; empty when none.
std::string takeUnsavedNote(const std::string& path);

/// SQLite's message for `rc` on `db`.
std::string errorText(sqlite3* db, int rc);
/// The folder holding `path` ("." for a bare name).
std::string folderOf(const std::string& path);

}  // namespace sc

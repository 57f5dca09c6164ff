#include "FuzzTargets.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "engine/store/SqliteStore.hpp"

namespace sc::fuzz {

namespace fs = std::filesystem;

namespace {

// One folder for the whole run, on a memory file system when there is one.
fs::path folderPath() {
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("santa-fuzz-store-" + std::to_string(::getpid()));
}

const fs::path& folder() {
  static const fs::path dir = [] {
    fs::create_directories(folderPath());
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(folderPath(), ec);
    });
    return folderPath();
  }();
  return dir;
}

}  // namespace

void storeInput(std::string_view bytes) {
  const fs::path file = folder() / "settings.db";
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(folder(), ec)) fs::remove_all(entry.path(), ec);
  {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  try {
    auto store = SqliteStore::open(file.string(), [](const std::string&) {});
    for (auto& [key, value] : store->all()) (void)store->readInt(key);
    (void)store->readInt("TotalSP");
    (void)store->hasKey("Levels");
  } catch (const std::runtime_error&) {
    // No database could be made there: reported, not a fault of the loader.
  }
}

}  // namespace sc::fuzz

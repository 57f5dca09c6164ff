// Writes a settings database with a few of the game's keys: the store
// fuzzer's seed, so its inputs start from a file the loader accepts.
#include <cstdio>

#include "engine/store/SqliteStore.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  auto store = sc::SqliteStore::open(argv[1], [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  store->writeInt("TotalSP", 250);
  store->writeInt("Levels", 3);
  store->writeInt("CartNo", 2);
  store->commit();
  return 0;
}

/*
 * Checks that DataFolderLock lets one holder at a time own a folder, and that failing to create
 * the lock file is told apart from finding it taken. A lock lasts as long as the object returned
 * by take.
 */
#include "engine/store/DataFolderLock.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/TempDir.hpp"

namespace sc {
namespace {

using State = DataFolderLock::State;

TEST(DataFolderLockTest, OneHolderAtATimeWhichTheOthersCanName) {
  test::TempDir dir;
  {
    // Stays in scope while the second attempt is made; leaving the block frees the folder for the
    // third.
    auto first = DataFolderLock::take(dir.path());
    ASSERT_EQ(first->state(), State::Held);
    // Another open of the lock file conflicts even within one process, as a second game would.
    auto second = DataFolderLock::take(dir.path());
    EXPECT_EQ(second->state(), State::TakenByOther);
    EXPECT_EQ(second->holder(), static_cast<long>(getpid()));
  }
  EXPECT_EQ(DataFolderLock::take(dir.path())->state(), State::Held) << "let go with its holder";
}

TEST(DataFolderLockTest, FolderWhereNoLockFileCanBeMadeIsUnavailableNotTaken) {
  test::TempDir dir;
  std::ofstream(dir / "plainfile") << "x";
  // The parent is a regular file, so nothing can be created below it.
  auto lock = DataFolderLock::take(dir / "plainfile/santa-cart");
  EXPECT_EQ(lock->state(), State::Unavailable);
  EXPECT_FALSE(lock->error().empty());
}

}  // namespace
}  // namespace sc

/*
 * Checks FileLog through three outputs: the file santa-cart.log in the data folder, the "log"
 * events sent to the sink, and stderr. The second constructor argument turns the echo to stderr
 * on. A text may look different in the file than in its event, and a file that cannot be opened
 * stops neither the events nor the caller.
 */
#include "engine/services/FileLog.hpp"

#include <gtest/gtest.h>

#include "support/CapturedEvents.hpp"
#include "support/TempDir.hpp"

namespace sc {
namespace {

using test::CapturedEvents;
using test::readLines;
using test::TempDir;

TEST(FileLog, AppendsLinesAndWarningsFlushedAndReportsEach) {
  TempDir folder;
  CapturedEvents events;
  FileLog log(folder.path(), false);
  ASSERT_TRUE(log.fileOpen());
  EXPECT_EQ(log.path(), folder.path() + "/santa-cart.log");
  log.line("call panal open");
  // The "warning: " prefix belongs to the file line; the event carries the bare text.
  log.warning("Normal Video is not ready!");
  // Read while the log is still open: each line must already be on disk.
  EXPECT_EQ(readLines(log.path()),
            (std::vector<std::string>{"call panal open", "warning: Normal Video is not ready!"}));
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[0], nlohmann::json({{"log", "call panal open"}}));
  EXPECT_EQ(events.events[1], nlohmann::json({{"log", "Normal Video is not ready!"}}));
}

TEST(FileLog, SecondRunAppendsToTheSameFile) {
  // Each temporary log is destroyed at the end of its statement, so the second one opens a file
  // that is already closed and must append, not truncate.
  TempDir folder;
  { FileLog(folder.path()).line("first run"); }
  { FileLog(folder.path()).line("second run"); }
  EXPECT_EQ(readLines(folder.path() + "/santa-cart.log"),
            (std::vector<std::string>{"first run", "second run"}));
}

TEST(FileLog, LineBreaksInATextCannotSplitTheFileLine) {
  TempDir folder;
  CapturedEvents events;
  FileLog log(folder.path());
  // The length 14 keeps the zero byte in the string. Line feed, carriage return and zero byte each
  // become one space in the file, hence two spaces before "three", while the event keeps the
  // original bytes.
  log.line(std::string("one\ntwo\r\0three", 14));
  EXPECT_EQ(readLines(log.path()), (std::vector<std::string>{"one two  three"}));
  EXPECT_EQ(events.events.at(0)["log"], std::string("one\ntwo\r\0three", 14));
}

TEST(FileLog, CreatesAMissingDataFolder) {
  TempDir folder;
  FileLog log(folder.path() + "/nested/data");
  log.line("hello");
  EXPECT_EQ(readLines(folder.path() + "/nested/data/santa-cart.log"), (std::vector<std::string>{"hello"}));
}

TEST(FileLog, UnopenableFileIsReportedOnceAndLoggingGoesOn) {
  TempDir folder;
  // A regular file where the data folder should be, so no log file can be created beneath it.
  const std::string blocker = folder.path() + "/not-a-folder";
  std::ofstream(blocker) << "x";
  CapturedEvents events;
  ::testing::internal::CaptureStderr();
  std::unique_ptr<FileLog> log;
  ASSERT_NO_THROW(log = std::make_unique<FileLog>(blocker, false));
  log->line("a");
  log->warning("b");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(log->fileOpen());
  const std::string expected = "cannot open log file " + blocker + "/santa-cart.log";
  // ASSERT is needed here: if the message were missing, npos + 1 would wrap to 0 and the search
  // for a second copy below would pass.
  ASSERT_NE(err.find(expected), std::string::npos) << err;
  EXPECT_EQ(err.find(expected, err.find(expected) + 1), std::string::npos)
      << "reported more than once: " << err;
  EXPECT_EQ(events.events.size(), 2u);
}

TEST(FileLog, EchoesToStderrOnlyWhenAsked) {
  TempDir folder;
  ::testing::internal::CaptureStderr();
  FileLog(folder.path(), true).warning("loud");
  FileLog(folder.path(), false).line("quiet");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warning: loud\n");
}

}  // namespace
}  // namespace sc

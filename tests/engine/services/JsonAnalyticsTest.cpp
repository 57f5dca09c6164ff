/*
 * Checks that JsonAnalytics writes one JSON object per line to analytics.jsonl and sends each
 * event to the sink as well. Time comes from a ManualClock, which the test moves by hand and which
 * must outlive the analytics object. A file that cannot be opened costs one warning in the log
 * passed in, and events still reach the sink.
 */
#include "engine/services/JsonAnalytics.hpp"

#include <gtest/gtest.h>

#include "engine/services/ManualClock.hpp"
#include "engine/services/RecordingLog.hpp"
#include "support/CapturedEvents.hpp"
#include "support/TempDir.hpp"

namespace sc {
namespace {

using nlohmann::json;
using test::CapturedEvents;
using test::readLines;
using test::TempDir;

TEST(JsonAnalytics, WritesStampedLinesAndReportsEvents) {
  TempDir folder;
  CapturedEvents events;
  ManualClock clock(*ManualClock::parse("2026-12-24T18:30:05"));
  JsonAnalytics analytics(folder.path(), clock);
  ASSERT_TRUE(analytics.fileOpen());
  analytics.customEvent("DeliveryLevelStart 3");
  // The clock is read for each event, so the first line keeps 18:30:05 and the next two get
  // 18:30:07.
  clock.advance(2.0);
  analytics.levelStart(4);
  analytics.levelComplete(4);

  const std::vector<std::string> lines = readLines(folder.path() + "/analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  // Parsing before comparing makes key order and spacing in the file irrelevant.
  EXPECT_EQ(json::parse(lines[0]),
            json({{"event", "DeliveryLevelStart 3"}, {"time", "2026-12-24T18:30:05"}}));
  EXPECT_EQ(json::parse(lines[1]),
            json({{"event", "level_start"}, {"level_index", 4}, {"time", "2026-12-24T18:30:07"}}));
  EXPECT_EQ(json::parse(lines[2]),
            json({{"event", "level_complete"}, {"level_index", 4}, {"time", "2026-12-24T18:30:07"}}));

  ASSERT_EQ(events.events.size(), 3u);
  // The events sent to the sink carry no "time", unlike the file lines.
  EXPECT_EQ(events.events[0], json({{"event", "DeliveryLevelStart 3"}}));
  EXPECT_EQ(events.events[1], json({{"event", "level_start"}, {"level_index", 4}}));
  EXPECT_EQ(events.events[2], json({{"event", "level_complete"}, {"level_index", 4}}));
}

TEST(JsonAnalytics, NameThatIsNotUtf8StillWritesAValidLine) {
  TempDir folder;
  ManualClock clock;
  JsonAnalytics analytics(folder.path(), clock);
  // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump() throws on such text by
  // default. The call must neither throw nor leave a broken line that would spoil the event after
  // it.
  ASSERT_NO_THROW(analytics.customEvent("bad \xff name"));
  analytics.customEvent("Version 16");
  const std::vector<std::string> lines = readLines(analytics.path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(json::accept(lines[0])) << lines[0];
  EXPECT_EQ(json::parse(lines[1])["event"], "Version 16");
}

TEST(JsonAnalytics, UnopenableFileIsOneWarningAndEventsStillReported) {
  TempDir folder;
  const std::string blocker = folder.path() + "/file";
  std::ofstream(blocker) << "x";
  RecordingLog log;
  CapturedEvents events;
  ManualClock clock;
  JsonAnalytics analytics(blocker, clock, &log);
  // Two events against a file that cannot be opened must still add up to a single warning.
  analytics.customEvent("Version 14");
  analytics.levelStart(1);
  EXPECT_FALSE(analytics.fileOpen());
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("cannot open analytics file " + blocker + "/analytics.jsonl"),
            std::string::npos);
  EXPECT_EQ(events.events.size(), 2u);
}

}  // namespace
}  // namespace sc

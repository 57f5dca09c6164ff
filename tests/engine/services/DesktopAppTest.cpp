/*
 * Drives DesktopApp through its public calls and checks what they leave behind: events sent to the
 * sink, warnings in a RecordingLog, notices to the player, and runs of a small opener script. The
 * constructor's third argument decides whether a process is started; with false an accepted
 * address is still recorded and reported. Openers run beside the test, so script output is read
 * only after waitForOpeners() has returned. The temporary folder is declared first, so it outlives
 * the app and the script that use it.
 */
#include "engine/services/DesktopApp.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/PlayerNotice.hpp"
#include "engine/services/RecordingLog.hpp"
#include "support/CapturedEvents.hpp"
#include "support/TempDir.hpp"

namespace sc {
namespace {

using nlohmann::json;
using test::CapturedEvents;
using test::readLines;
using test::TempDir;

struct AddressCase {
  const char* address;
  bool accepted;
};

// The accepted schemes are http, https and market, in upper or lower case, and something must
// follow the double slash. The match starts at the first character, so a leading space, dash or
// extra letter means refusal. Spaces, control characters, 0x7f and bytes beyond ASCII are refused
// too, while shell characters such as $( and ; may stay.
const AddressCase kAddresses[] = {
    {"https://santacart.example.com/privacy", true},
    {"http://store.example.com/apps/details?id=com.santacart.game", true},
    {"market://details?id=com.santacart.snowracer", true},
    {"HTTPS://STORE.EXAMPLE.COM/", true},
    {"Market://details?id=x", true},
    {"https://example.com/a?b=1&c=$(id);d=`x`|e", true},  // harmless: no shell sees it
    {"", false},
    {"https://", false},
    {"market://", false},
    {"https:example.com", false},
    {"ftp://example.com/file", false},
    {"file:///etc/passwd", false},
    {"javascript://alert(1)", false},
    {"intent://scan/#Intent;scheme=zxing;end", false},
    {"xhttps://example.com", false},
    {" https://example.com", false},
    {"-https://example.com", false},
    {"https://example.com/a b", false},
    {"https://example.com/\tx", false},
    {"https://example.com/\nx", false},
    {"https://example.com/\x7f", false},
    {"https://ex\xc3\xa4mple.com/", false},
    {"https://example.com/\xc2\x85", false},  // a C1 line break in UTF-8
};

TEST(DesktopApp, AddressFilter) {
  for (const AddressCase& c : kAddresses)
    EXPECT_EQ(DesktopApp::acceptable(c.address), c.accepted) << c.address;
  EXPECT_FALSE(DesktopApp::acceptable(std::string_view("https://a.example\0.com", 22)));
}

// Placeholders: the domains kept for examples and a store address naming no app; an address the
// desktop opens through the store's web page is as good as that page.
TEST(DesktopApp, PlaceholderAddressesAreNotOfferedRealOnesAre) {
  // The reserved name must match whole labels at the end of the host: store.example.com counts,
  // notexample.com and example.community do not. Letter case, a port and a trailing dot make no
  // difference. A market address counts only when nothing follows "id=".
  const std::pair<const char*, bool> placeholders[] = {
      {"https://store.example.com/apps/details?id=com.santacart.game", true},
      {"https://EXAMPLE.org/", true},
      {"http://example.net", true},
      {"https://santacart.example/privacy", true},
      {"https://shop.invalid/x", true},
      {"https://a.test:8080/", true},
      {"https://example.com.", true},
      {"market://details?id=", true},
      {"https://play.google.com/store/apps/details?id=com.santacart.game", false},
      {"https://notexample.com/", false},
      {"https://example.community/", false},
      {"market://details?id=com.santacart.snowracer", false},
  };
  for (auto [address, placeholder] : placeholders)
    EXPECT_EQ(DesktopApp::placeholder(address), placeholder) << address;
  TempDir folder;
  RecordingLog log;
  DesktopApp app(log, folder.path(), false);
  EXPECT_FALSE(app.canOpen(""));
  EXPECT_FALSE(app.canOpen("file:///etc/passwd"));
  EXPECT_TRUE(app.canOpen("market://details?id=com.santacart.snowracer"))
      << "no web page set: handed on as it is";
  // The app's id is joined to the end of this prefix and canOpen judges the result. Here that
  // gives a host under example.com, hence false; with the play.google.com prefix below, the same
  // market address turns true.
  app.setStoreWebPage("https://store.example.com/apps/details?id=");
  EXPECT_FALSE(app.canOpen("market://details?id=com.santacart.snowracer")) << "its web page is a placeholder";
  app.setStoreWebPage("https://play.google.com/store/apps/details?id=");
  EXPECT_TRUE(app.canOpen("market://details?id=com.santacart.snowracer"));
  EXPECT_FALSE(app.canOpen("https://santacart.example.com/privacy"));
}

// Only the market address reaches openedAddresses() and the sink, even though nothing is spawned.
// The refused ones leave a warning each, with carriage return and line feed written as \x0d and
// \x0a, so an address cannot start a log line of its own.
TEST(DesktopApp, AcceptedAddressesAreReportedRefusedOnesLogged) {
  TempDir folder;
  RecordingLog log;
  CapturedEvents events;
  DesktopApp app(log, folder.path(), false);
  app.openAddress("market://details?id=com.santacart.game");
  app.openAddress("file:///etc/passwd");
  app.openAddress("https://santacart.example.com/privacy\r\nforged line");
  EXPECT_EQ(app.openedAddresses(), std::vector<std::string>{"market://details?id=com.santacart.game"});
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0], json({{"url", "market://details?id=com.santacart.game"}}));
  EXPECT_EQ(log.warnings,
            (std::vector<std::string>{
                "refused to open address: file:///etc/passwd",
                "refused to open address: https://santacart.example.com/privacy\\x0d\\x0aforged line",
            }));
}

// A stand-in opener that records how it was called.
class OpenerScript {
 public:
  explicit OpenerScript(const std::string& folder)
      : path_(folder + "/opener.sh"), out_(folder + "/opened.txt") {
    // Each run appends two lines, the argument count and the first argument, so one proper call
    // reads back as "1" and the address. The temporary stream closes at the end of the statement,
    // so the script is complete before it is made executable and run.
    std::ofstream(path_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '" << out_ << "'\n";
    chmod(path_.c_str(), 0755);
  }
  const std::string& path() const { return path_; }
  // Empty as long as the script has not run, since only a run creates the output file.
  std::vector<std::string> calls() const { return readLines(out_); }

 private:
  std::string path_, out_;
};

TEST(DesktopApp, SpawnsTheOpenerWithTheAddressAsOneArgumentNoShell) {
  TempDir folder;
  OpenerScript opener(folder.path());
  RecordingLog log;
  DesktopApp app(log, folder.path(), true);
  app.setOpenerProgram(opener.path());
  // A shell reading this would split it at the semicolon and create the file "pwned". ${IFS} takes
  // the place of a space, because an address with a real space would be refused before the opener
  // was reached.
  const std::string tricky = "https://example.com/?a=1;touch${IFS}" + folder.path() + "/pwned&b=$(id)";
  app.openAddress(tricky);
  app.openAddress("ftp://example.com/");
  // The ftp address is refused and starts nothing, so one opener is counted. The wait must come
  // before calls(), as the script writes its file from another process.
  EXPECT_EQ(app.waitForOpeners(), 1);
  EXPECT_EQ(opener.calls(), (std::vector<std::string>{"1", tricky}));
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/pwned"));
}

// openAddress does not apply the placeholder check that canOpen makes: the example.com addresses
// here are handed to the opener all the same.
TEST(DesktopApp, StoreAddressesOpenTheStoresWebPageForTheSameAppAndSaySo) {
  TempDir folder;
  OpenerScript opener(folder.path());
  RecordingLog log;
  CapturedEvents events;
  DesktopApp app(log, folder.path(), true);
  app.setOpenerProgram(opener.path());
  app.setStoreWebPage("https://store.example.com/apps/details?id=");
  app.openAddress("market://details?id=com.santacart.snowracer");
  app.openAddress("https://santacart.example.com/privacy");
  app.openAddress("market://search?q=pub:Maker");  // no web page known for it: handed on as it is
  EXPECT_EQ(app.waitForOpeners(), 3);
  // The openers run side by side: what they were given, in any order.
  std::vector<std::string> given;
  // Drops the argument counts and keeps the addresses. A count other than "1" would stay in the
  // list and fail the comparison.
  for (const std::string& line : opener.calls())
    if (line != "1") given.push_back(line);
  std::sort(given.begin(), given.end());
  EXPECT_EQ(given,
            (std::vector<std::string>{"https://santacart.example.com/privacy",
                                      "https://store.example.com/apps/details?id=com.santacart.snowracer",
                                      "market://search?q=pub:Maker"}));
  ASSERT_EQ(events.events.size(), 3u);
  // Events follow the order of the calls, unlike the openers' output. "opens" appears only when
  // the address handed on differs from the one asked for, so the privacy page's event has "url"
  // alone.
  EXPECT_EQ(events.events[0],
            json({{"url", "market://details?id=com.santacart.snowracer"},
                  {"opens", "https://store.example.com/apps/details?id=com.santacart.snowracer"}}));
  EXPECT_EQ(events.events[1], json({{"url", "https://santacart.example.com/privacy"}}));
  EXPECT_TRUE(
      log.contains("store address market://details?id=com.santacart.snowracer opens the store's web page "
                   "https://store.example.com/apps/details?id=com.santacart.snowracer"));
}

// The player hears what came of a link: the opener that ended well (or still runs, as the browser)
// opened it; one that failed, or could not start, did not.
TEST(DesktopApp, ThePlayerIsToldWhetherTheWebBrowserOpened) {
  TempDir folder;
  OpenerScript opener(folder.path());
  const std::string failing = folder.path() + "/failing.sh";
  std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
  chmod(failing.c_str(), 0755);
  std::vector<std::string> told;
  noticeListener() = [&told](const std::string& text) { told.push_back(text); };
  RecordingLog log;
  DesktopApp app(log, folder.path(), true);
  const struct {
    std::string program;
    const char* said;
  } cases[] = {{opener.path(), "Opened in your web browser"},
               {failing, "No web browser could be started"},
               {folder.path() + "/no-such-opener", "No web browser could be started"}};
  for (const auto& c : cases) {
    // Cleared before the address is opened, so that a notice given during openAddress itself is
    // kept and counts.
    told.clear();
    app.setOpenerProgram(c.program);
    app.openAddress("https://santacart.example.com/privacy");
    // The outcome may only come out through poll(), so it is called every 10 ms until a notice
    // arrives, for 500 rounds or about 5 seconds at most. Comparing the whole list then also
    // catches a second notice.
    for (int i = 0; i < 500 && told.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      app.poll();
    }
    EXPECT_EQ(told, std::vector<std::string>{c.said}) << c.program;
  }
  // The listener is shared state and holds a reference to the local "told", so it must be cleared
  // before this test returns. The checks above are EXPECT, not ASSERT, so a failed one still gets
  // here.
  noticeListener() = nullptr;
}

TEST(DesktopApp, NoSpawningWhenTurnedOff) {
  TempDir folder;
  OpenerScript opener(folder.path());
  RecordingLog log;
  CapturedEvents events;
  DesktopApp app(log, folder.path(), false);
  // A working script is set on purpose: if a process were started after all, it would leave a
  // trace in calls().
  app.setOpenerProgram(opener.path());
  app.openAddress("https://santacart.example.com/privacy");
  EXPECT_EQ(app.waitForOpeners(), 0);
  EXPECT_TRUE(opener.calls().empty());
  EXPECT_EQ(events.events.size(), 1u);
}

TEST(DesktopApp, MissingOpenerIsAWarningNotACrash) {
  TempDir folder;
  RecordingLog log;
  DesktopApp app(log, folder.path(), true);
  app.setOpenerProgram(folder.path() + "/no-such-opener");
  app.openAddress("https://santacart.example.com/privacy");
  app.waitForOpeners();
  ASSERT_EQ(log.warnings.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix check that leaves the
  // rest of the message, such as the reason, free.
  EXPECT_EQ(log.warnings[0].rfind("could not start " + folder.path() + "/no-such-opener", 0), 0u)
      << log.warnings[0];
}

// quit() without an argument means code 0. The second call is reported as 0 but does not replace
// the 3, so the sink sees both codes in order while quitCode() stays 3.
TEST(DesktopApp, QuitKeepsTheFirstCodeAndReportsEveryCall) {
  TempDir folder;
  RecordingLog log;
  CapturedEvents events;
  DesktopApp app(log, folder.path(), false);
  EXPECT_FALSE(app.quitRequested());
  app.quit(3);
  app.quit();
  EXPECT_TRUE(app.quitRequested());
  EXPECT_EQ(app.quitCode(), 3);
  EXPECT_EQ(events.events, (std::vector<json>{json({{"quit", 3}}), json({{"quit", 0}})}));
}

TEST(DesktopApp, IdentityAndOverrides) {
  TempDir folder;
  RecordingLog log;
  // Doubled and trailing slashes are removed, so "//data/" ends up as "/data". The package id and
  // the Android platform checked below are the defaults of the arguments left out.
  DesktopApp app(log, folder.path() + "//data/", false);
  EXPECT_EQ(app.dataFolder(), folder.path() + "/data");
  EXPECT_EQ(app.packageId(), "com.santacart.game");
  EXPECT_TRUE(app.onAndroid());
  app.setPlatform(PlatformKind::Editor);
  EXPECT_TRUE(app.inEditor());
  // Overriding in both directions keeps the result independent of the network of the machine
  // running the test.
  app.setNetworkOverride(false);
  EXPECT_FALSE(app.networkReachable());
  app.setNetworkOverride(true);
  EXPECT_TRUE(app.networkReachable());

  // A relative folder is made absolute against the current directory.
  DesktopApp other(log, "relative/folder", false, "com.santacart.other", PlatformKind::Other);
  EXPECT_EQ(other.dataFolder(), (std::filesystem::current_path() / "relative/folder").string());
  EXPECT_EQ(other.packageId(), "com.santacart.other");
  EXPECT_FALSE(other.onAndroid());
}

}  // namespace
}  // namespace sc

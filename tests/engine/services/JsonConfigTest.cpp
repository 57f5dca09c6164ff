/*
 * Checks that JsonConfig accepts only a flat object of text settings and explains each refusal.
 * load() and parse() return null on failure and put the message in the error string. The last test
 * loads the configuration in the source tree and runs its page addresses through
 * DesktopApp::acceptable.
 */
#include "engine/services/JsonConfig.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/services/DesktopApp.hpp"
#include "support/TempDir.hpp"

namespace sc {
namespace {

using test::TempDir;

// Each call overwrites the same config.json, so a test can try many contents in one folder. The
// temporary stream is closed before load() reads the file.
std::unique_ptr<JsonConfig> loadText(const TempDir& folder, const std::string& content, std::string& error) {
  const std::string path = folder.path() + "/config.json";
  std::ofstream(path, std::ios::binary) << content;
  return JsonConfig::load(path, error);
}

TEST(JsonConfig, ReadsTextSettings) {
  TempDir folder;
  std::string error;
  auto config = loadText(
      folder, R"({"storeAppPage": "market://details?id=", "empty": "", "adsGameId": "3945678"})", error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->text("storeAppPage"), "market://details?id=");
  EXPECT_EQ(config->text("adsGameId"), "3945678");
  // A missing setting and an empty one both read as "", so only has() tells them apart.
  EXPECT_EQ(config->text("missing"), "");
  EXPECT_TRUE(config->has("empty"));
  EXPECT_FALSE(config->has("missing"));
}

TEST(JsonConfig, ErrorsNameTheFileAndTheFault) {
  TempDir folder;
  const std::string file = folder.path() + "/config.json";
  struct Case {
    std::string content;
    const char* fault;
  };
  const Case cases[] = {
      {"", "parse error at line 1, column 1"},
      {"{\n  \"a\": \"x\",\n  \"b\": \"y\"\n", "parse error at line 4, column 1"},
      {"{\n  \"a\": \"x\"\n  \"b\": \"y\"\n}", "parse error at line 3, column 5"},
      {"{\"a\": \"\xff\"}", "parse error at line 1"},
      {"[\"a\"]", "the top level must be an object of text settings, found array"},
      {"\"market://\"", "found string"},
      {R"({"adsGameId": 3945678})", "setting \"adsGameId\" must be a text, found number"},
      {R"({"privacyPolicy": {"url": "x"}})", "setting \"privacyPolicy\" must be a text, found object"},
      {R"({"developerPage": null})", "found null"},
      {R"({"otherApp1": "a", "otherApp1": "b"})", "setting \"otherApp1\" appears more than once"},
      {"{\"a\": \"x\",\n \"b\": 1e400}", "at line 2, column 7: number overflow parsing '1e400'"},
      {"{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
       "at line 1, column 262: lists and objects nest deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(loadText(folder, c.content, error)) << c.content;
    // The message must begin with the file's path; the fault may stand anywhere after it.
    EXPECT_EQ(error.rfind("configuration file " + file + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.content << " -> " << error;
  }
}

TEST(JsonConfig, NestedRepeatedKeysAreNotMistakenForTopLevelOnes) {
  std::string error;
  // The inner "a" sits one level down, so the error must be about the type of "b", not about "a"
  // appearing twice.
  EXPECT_FALSE(JsonConfig::parse(R"({"a": "x", "b": {"a": "y"}})", "test", error));
  EXPECT_NE(error.find("setting \"b\" must be a text"), std::string::npos) << error;
}

TEST(JsonConfig, MissingOrUnreadableFile) {
  TempDir folder;
  std::string error;
  EXPECT_FALSE(JsonConfig::load(folder.path() + "/absent.json", error));
  EXPECT_EQ(error,
            "cannot open configuration file " + folder.path() + "/absent.json: No such file or directory");
  // On Linux a directory can be opened for reading and fails only once it is read, so it gets a
  // message of its own.
  EXPECT_FALSE(JsonConfig::load(folder.path(), error));
  EXPECT_EQ(error, "configuration file " + folder.path() + " is a directory");
}

TEST(JsonConfig, ShippedConfigurationIsCompleteAndOpenable) {
  std::string error;
  auto config = JsonConfig::load(std::string(SANTA_SOURCE_DIR) + "/data/config.json", error);
  ASSERT_TRUE(config) << error;
  for (const char* key : {"storeAppPage", "storeAppPageWeb", "developerPage", "privacyPolicy", "otherApp1",
                          "otherApp2", "otherApp3", "adsGameId"}) {
    // text() gives "" for a missing key too, so this one check covers both absent and empty
    // settings.
    EXPECT_FALSE(config->text(key).empty()) << key;
  }
  for (const char* page : {"developerPage", "privacyPolicy"}) {
    EXPECT_TRUE(DesktopApp::acceptable(config->text(page))) << page;
  }
  for (const char* app : {"otherApp1", "otherApp2", "otherApp3"}) {
    // The otherApp settings are only endings: each has to form an acceptable address with both the
    // store prefix and the web prefix.
    EXPECT_TRUE(DesktopApp::acceptable(config->text("storeAppPage") + config->text(app))) << app;
    EXPECT_TRUE(DesktopApp::acceptable(config->text("storeAppPageWeb") + config->text(app))) << app;
  }
  const std::string id = config->text("adsGameId");
  // The id is kept as text because load() refuses numbers, so its form is checked here: seven
  // characters, digits only.
  EXPECT_EQ(id.size(), 7u);
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
}

}  // namespace
}  // namespace sc

// Sharing through send intents: the screenshot shares, the link share and
// the paid chooser share, as the desktop bridge reports them.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "menu/MainMenuScript.hpp"
#include "platform/Picture.hpp"
#include "platform/TextLabel.hpp"
#include "services/AndroidShare.hpp"
#include "services/Share.hpp"
#include "services/ShareAndRate.hpp"
#include "services/ShareButtonScript.hpp"
#include "services/ShareGameLink.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

// Checks the four ways of sharing by pressing their buttons in one common scene and reading the
// intents that the desktop bridge reports. Two components send a screenshot, one sends the store
// page as text and one pays coins and opens a chooser. The screenshot and paid shares finish on a
// later frame, so those tests run frames between the press and the checks, while the link share
// reports at once. The clock is fixed, which makes the file names predictable.
const char* kShareScene = R"({"objects": [
  {"name": "Menu", "components": [{"type": "MainMenuScript", "ScoreText": "/Coins"}]},
  {"name": "Coins", "components": [{"type": "TextLabel"}]},
  {"name": "ShareShot", "components": [{"type": "Picture"},
    {"type": "Share", "buttonShare": "/ShareShot", "mensaje": "Look at my cart!", "Buttons": ["/B1", "/B2"]}]},
  {"name": "B1", "components": [{"type": "Picture", "color": [0.2, 0.4, 0.6, 0.5]}]},
  {"name": "B2", "components": [{"type": "Picture", "color": [1, 0, 0, 1]}]},
  {"name": "Shot", "components": [{"type": "ShareButtonScript", "message": "Merry Christmas"}]},
  {"name": "Link", "components": [{"type": "ShareGameLink"}]},
  {"name": "Paid", "components": [{"type": "ShareAndRate", "subject": "Santa Cart", "URL": "https://example.com/santa"}]}
]})";

// Every test starts with the scene loaded, one frame run and an existing data folder. Tests that
// need another folder or platform change the app afterwards, and the components must pick that up
// at the press.
class ShareTest : public GameRigTest {
 protected:
  ShareTest() {
    // Gives the file name 2024-12-24-183005.png that the tests below expect.
    clock.set(LocalTime{2024, 12, 24, 18, 30, 5});
    std::filesystem::create_directories(app.folder);
    loadText(kShareScene, "MainMenu");
    frames(1);
  }
  std::vector<json> intents() { return sink.with("intent"); }
  float alpha(const std::string& path) { return find<Picture>(path)->color.a; }
};

// Two phases: the press hides the buttons and marks the component busy, and the next frame takes
// the picture, sends it and puts the buttons back. Sending in the first phase would catch the
// buttons in the picture.
TEST_F(ShareTest, ScreenshotIsSavedByLocalTimeAndSentAsAPngStreamWithTheButtonsHidden) {
  Share* share = find<Share>("/ShareShot");
  share->ButtonShare();
  EXPECT_TRUE(share->isProcessing);
  EXPECT_EQ(alpha("/B1"), 0.0f);
  EXPECT_EQ(alpha("/B2"), 0.0f);
  // The pressed button is hidden by disabling its picture, the listed Buttons by setting their
  // alpha to 0.
  EXPECT_FALSE(find<Picture>("/ShareShot")->enabled());
  EXPECT_TRUE(intents().empty()) << "nothing is sent before the frame is drawn";
  frames(1);
  const std::string path = app.folder + "/2024-12-24-183005.png";
  ASSERT_TRUE(std::filesystem::exists(path));
  ASSERT_EQ(intents().size(), 1u);
  EXPECT_EQ(intents()[0], (json{{"action", "android.intent.action.SEND"},
                                {"type", "image/png"},
                                {"extras",
                                 {{"android.intent.extra.STREAM", "file://" + path},
                                  {"android.intent.extra.TEXT", "Look at my cart!"},
                                  {"android.intent.extra.SUBJECT", "SUBJECT"}}},
                                {"chooser", nullptr}}));
  EXPECT_FALSE(share->isProcessing);
  // B1 starts with alpha 0.5 in the scene and comes back with 1; the colour itself, such as red
  // 0.2, is left alone.
  EXPECT_EQ(alpha("/B1"), 1.0f) << "fully opaque again, whatever it was before";
  EXPECT_EQ(find<Picture>("/B1")->color.r, 0.2f);
  EXPECT_EQ(alpha("/B2"), 1.0f);
  EXPECT_TRUE(find<Picture>("/ShareShot")->enabled());
  EXPECT_EQ(android.lastShare().kind, DesktopShare::Kind::Picture);
  EXPECT_EQ(android.lastShare().path, path);
}

TEST_F(ShareTest, ASecondPressDuringACaptureStartsNoSecondCapture) {
  Share* share = find<Share>("/ShareShot");
  share->ButtonShare();
  // Made visible by hand between the presses, so the next check proves that the second press hides
  // the buttons even though it starts no capture.
  find<Picture>("/B1")->color.a = 0.7f;
  share->ButtonShare();
  EXPECT_EQ(alpha("/B1"), 0.0f) << "hidden again";
  find<ShareButtonScript>("/Shot")->ButtonShare();
  find<ShareButtonScript>("/Shot")->ButtonShare();
  frames(2);
  // Four presses on two components give two intents, as each component guards only its own
  // capture.
  EXPECT_EQ(intents().size(), 2u) << "one per component";
  EXPECT_EQ(alpha("/B1"), 1.0f);
  // Same second: the same file, overwritten.
  int files = 0;
  // Both components save within the same fixed second and so under the same name.
  for (auto& e : std::filesystem::directory_iterator(app.folder))
    if (e.path().extension() == ".png") ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(ShareTest, InTheEditorTheScreenshotIsSavedButNotSentAndTheButtonsComeBack) {
  app.kind = PlatformKind::Editor;
  // The editor differs from the phone only in the sending: the file is written and the buttons are
  // restored all the same.
  find<Share>("/ShareShot")->ButtonShare();
  frames(1);
  EXPECT_TRUE(std::filesystem::exists(app.folder + "/2024-12-24-183005.png"));
  EXPECT_TRUE(intents().empty());
  EXPECT_EQ(alpha("/B1"), 1.0f);
  EXPECT_TRUE(find<Picture>("/ShareShot")->enabled());
}

TEST_F(ShareTest, AScreenshotThatCannotBeWrittenIsReportedAndNotSent) {
  // The folder is never created, so the write has to fail.
  app.folder = dir / "missing/folder";
  find<ShareButtonScript>("/Shot")->ButtonShare();
  frames(1);
  EXPECT_TRUE(intents().empty());
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find(app.folder), std::string::npos) << log.warnings[0];
  // The busy mark must be cleared after a failure too, or the button would ignore later presses.
  EXPECT_FALSE(find<ShareButtonScript>("/Shot")->isProcessing);
}

TEST_F(ShareTest, ThePicturesAddressIsPercentEncodedWhateverTheFolderIsCalled) {
  // The name mixes an apostrophe, spaces, quotes, a percent sign and a line break, each of which
  // has to be escaped in a file address.
  app.folder = dir / "Santa's \"cart\" 100%\nshots";
  std::filesystem::create_directories(app.folder);
  find<ShareButtonScript>("/Shot")->ButtonShare();
  frames(1);
  ASSERT_EQ(intents().size(), 1u);
  const std::string address = intents()[0]["extras"]["android.intent.extra.STREAM"];
  // The apostrophe becomes %27, a space %20, a quote %22, the percent sign %25 and the line break
  // %0A. The slashes between folders stay, or the address would no longer be a path.
  EXPECT_EQ(address,
            "file://" + dir.path() + "/Santa%27s%20%22cart%22%20100%25%0Ashots/2024-12-24-183005.png");
  // The bridge undoes the escapes, so the path it reports names the real file again.
  EXPECT_EQ(android.lastShare().path, app.folder + "/2024-12-24-183005.png") << "read back to the file";
  EXPECT_TRUE(std::filesystem::exists(android.lastShare().path));
}

TEST_F(ShareTest, AppIdsGoIntoTheStoreAddressEscaped) {
  ShareGameLink* link = find<ShareGameLink>("/Link");
  link->CustomLink("com.santacart.snowracer&ref=evil #top");
  link->CustomLink("com.santacart.game/../../other");
  // The whole id is one query value: & becomes %26, = becomes %3D, # becomes %23 and here the
  // slash is escaped too, as %2F, while dots stay as they are.
  EXPECT_EQ(app.opened,
            (std::vector<std::string>{"market://details?id=com.santacart.snowracer%26ref%3Devil%20%23top",
                                      "market://details?id=com.santacart.game%2F..%2F..%2Fother"}));
}

TEST_F(ShareTest, AScreenshotIsNotWrittenThroughALinkOutOfTheDataFolder) {
  TempDir outside;
  const std::string victim = outside.path() + "/elsewhere.png";
  std::ofstream(victim) << "not the game's";
  // The link sits at exactly the name that the fixed clock gives the next screenshot.
  std::filesystem::create_symlink(victim, app.folder + "/2024-12-24-183005.png");
  find<ShareButtonScript>("/Shot")->ButtonShare();
  frames(1);
  // The linked file must keep its one line; the share ends with a warning and sends nothing.
  EXPECT_EQ(readLines(victim), std::vector<std::string>{"not the game's"});
  EXPECT_TRUE(intents().empty());
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("is a symbolic link"), std::string::npos) << log.warnings[0];
}

TEST_F(ShareTest, ScreenshotNamesUseTwoDigitFields) {
  // Single digits are padded with a zero, so 7:08:09 becomes 070809 and the names sort by time.
  EXPECT_EQ(share::screenshotFileName(LocalTime{2025, 1, 5, 7, 8, 9}), "2025-01-05-070809.png");
  EXPECT_EQ(share::screenshotFileName(LocalTime{2024, 12, 31, 23, 59, 59}), "2024-12-31-235959.png");
}

TEST_F(ShareTest, LinkShareSendsTheStorePageAsTextWithoutAChooser) {
  ShareGameLink* link = find<ShareGameLink>("/Link");
  const std::string page = "https://store.example.com/apps/details?id=com.santacart.game";
  EXPECT_EQ(link->subject, page);
  EXPECT_EQ(link->ShareMessage, page);
  link->Share();
  // Checked without running a frame, unlike the other shares.
  ASSERT_EQ(intents().size(), 1u) << "no wait";
  EXPECT_EQ(intents()[0], (json{{"action", "android.intent.action.SEND"},
                                {"type", "text/plain"},
                                {"extras",
                                 {{"android.intent.extra.SUBJECT", page},
                                  {"android.intent.extra.TITLE", page},
                                  {"android.intent.extra.TEXT", page}}},
                                {"chooser", nullptr}}));
  EXPECT_EQ(android.lastShare().kind, DesktopShare::Kind::Text);
  EXPECT_EQ(android.lastShare().text, page);
  link->More();
  link->RateUs();
  link->CustomLink("com.santacart.snowracer");
  // The store buttons open addresses and send no intent, so the count stays at 1. Three calls
  // leave two addresses, as More and RateUs together open only the game's own page.
  EXPECT_EQ(intents().size(), 1u);
  EXPECT_EQ(app.opened, (std::vector<std::string>{"market://details?id=com.santacart.game",
                                                  "market://details?id=com.santacart.snowracer"}));
}

TEST_F(ShareTest, PaidShareCreditsFiftyPerPressOnlineThroughAChooser) {
  ShareAndRate* paid = find<ShareAndRate>("/Paid");
  setStored("TotalSP", 5);
  paid->OnAndroidTextSharingClick();
  // 5 coins plus 50. The payment does not wait for the intent, which follows on the next frame.
  EXPECT_EQ(stored("TotalSP"), 55) << "paid at the press";
  EXPECT_EQ(find<TextLabel>("/Coins")->text, "55");
  EXPECT_TRUE(intents().empty());
  frames(1);
  paid->OnAndroidTextSharingClick();
  frames(1);
  // The second press adds another 50, 55 to 105; there is no limit per run or per scene.
  EXPECT_EQ(stored("TotalSP"), 105) << "every press pays while online";
  ASSERT_EQ(intents().size(), 2u);
  EXPECT_EQ(intents()[1], (json{{"action", "android.intent.action.SEND"},
                                {"type", "text/plain"},
                                {"extras",
                                 {{"android.intent.extra.SUBJECT", "Santa Cart"},
                                  {"android.intent.extra.TEXT", "https://example.com/santa"}}},
                                {"chooser", "Share Via"}}));

  // Without a network the press neither pays nor sends, so both the coins and the intent count
  // stay as they were.
  app.online = false;
  paid->OnAndroidTextSharingClick();
  frames(1);
  EXPECT_EQ(stored("TotalSP"), 105);
  EXPECT_EQ(intents().size(), 2u);
}

TEST_F(ShareTest, OffAndroidNothingIsSentButTheCoinsStillFollowTheNetwork) {
  app.kind = PlatformKind::Other;
  find<ShareGameLink>("/Link")->Share();
  find<ShareAndRate>("/Paid")->OnAndroidTextSharingClick();
  find<ShareButtonScript>("/Shot")->ButtonShare();
  frames(1);
  EXPECT_TRUE(intents().empty());
  // The paid share looks at the network and not at the platform for its coins: 0 plus 50, though
  // no intent goes out.
  EXPECT_EQ(stored("TotalSP"), 50);
  EXPECT_TRUE(log.warnings.empty());
}

}  // namespace
}  // namespace sc::test

/*
 * Takes a screenshot and hands it to other Android apps. captureAndShare drives the steps: it
 * waits for the frame, saves the PNG in the data folder, then has a send intent built from the
 * file's address and started. The bridge helper skips a call when there is no target object, so an
 * intent that could not be created passes through the steps without effect.
 */
#include "services/AndroidShare.hpp"

#include <cstdio>

#include "platform/DataFiles.hpp"
#include "platform/Services.hpp"

namespace share {

namespace {
constexpr const char* kIntent = "android.content.Intent";
}

sc::JavaValue intentField(std::string_view name) { return sc::android().getStatic(kIntent, name); }

sc::JavaRef newIntent() { return sc::android().create(kIntent); }

void call(const sc::JavaRef& target, std::string_view method, const std::vector<sc::JavaValue>& args) {
  if (target) target->call(method, args);
}

void startActivity(const sc::JavaValue& intent) {
  sc::JavaValue activity = sc::android().getStatic(sc::kHostActivityClass, "currentActivity");
  // A value that holds no object reference gives null here, and nothing is started.
  if (auto* a = std::get_if<sc::JavaRef>(&activity)) call(*a, "startActivity", {intent});
}

std::string percentEncoded(std::string_view text, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // A plain char may be negative, and the lookups below need 0..255 to index kHex: a space
    // (0x20) becomes %20, the byte 0xC3 becomes %C3.
    const auto u = static_cast<unsigned char>(c);
    const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                            u == '-' || u == '.' || u == '_' || u == '~';
    if (unreserved || keep.find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    }
  }
  return out;
}

std::string fileAddress(std::string_view path) { return "file://" + percentEncoded(path, "/"); }

std::string storePage(const char* configKey, std::string_view appId) {
  return sc::config().text(configKey) + percentEncoded(appId);
}

std::string screenshotFileName(const sc::LocalTime& t) {
  // With a four-digit year the name takes 21 characters and a terminator. Two captures within one
  // second get the same name.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d-%02d%02d%02d.png", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

std::string saveScreenshot() {
  sc::RgbImage image = sc::screen().capture();
  std::vector<uint8_t> png = sc::screen().encodePng(image);
  std::string path = sc::app().dataFolder() + "/" + screenshotFileName(sc::localClock().now());
  std::string error;
  if (!sc::writeFileNoFollow(path, png.data(), png.size(), error)) {
    sc::log().warning("screenshot not shared: cannot write " + error);
    return {};
  }
  return path;
}

void sendPicture(const std::string& path, const std::string& message) {
  sc::JavaRef intent = newIntent();
  call(intent, "setAction", {intentField("ACTION_SEND")});
  sc::JavaValue uri = sc::android().callStatic("android.net.Uri", "parse", {fileAddress(path)});
  call(intent, "putExtra", {intentField("EXTRA_STREAM"), uri});
  call(intent, "setType", {std::string("text/plain")});
  call(intent, "putExtra", {intentField("EXTRA_TEXT"), message});
  call(intent, "putExtra", {intentField("EXTRA_SUBJECT"), std::string("SUBJECT")});
  // Replaces the type set above with the type of the file written: the picture is a PNG, and
  // the apps that take shared pictures take every image type.
  call(intent, "setType", {std::string("image/png")});
  if (intent) startActivity(intent);
}

sc::Routine captureAndShare(bool& busy, const std::string& message, std::function<void()> done) {
  busy = true;
  co_await sc::wait::endOfFrame();
  std::string path = saveScreenshot();
  // An empty path means the file was not written: nothing is sent, but busy is still cleared and
  // done still runs, so a caller's hidden buttons come back.
  if (!path.empty() && !sc::app().inEditor()) sendPicture(path, message);
  busy = false;
  if (done) done();
}

}  // namespace share

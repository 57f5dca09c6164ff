/*
 * Captures a screen, encodes it as PNG and writes it to a file, for direct callers and for a
 * driver command that turns a failed save into a DriverError.
 */
#include "engine/window/ScreenCommands.hpp"

#include <ctime>
#include <stdexcept>

#include "engine/driver/Driver.hpp"
#include "platform/DataFiles.hpp"
#include "platform/Services.hpp"

namespace sc {

void saveScreenshot(Screen& screen, const std::string& path) {
  RgbImage img = screen.capture();
  std::vector<uint8_t> png = screen.encodePng(img);
  // Checked before writing, so an empty encoding leaves no file behind.
  if (png.empty()) throw std::runtime_error("the screen is empty; nothing saved to '" + path + "'");
  std::string error;
  if (!writeFileNoFollow(path, png.data(), png.size(), error))
    throw std::runtime_error("cannot write " + error);
}

std::string screenshotFileName() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The name takes 21 characters and a terminator. Two calls within one second give the same name.
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%d-%H%M%S.png", &local);
  return buf;
}

void registerScreenCommands(Driver& driver) {
  driver.addCommand("shot", "shot FILE", [](const std::vector<std::string>& a) -> nlohmann::json {
    if (a.size() != 1) throw DriverError("usage: shot FILE");
    std::string path = a[0];
    // Parentheses go before quotes, so ("a.png") ends as a.png. The size check keeps a lone
    // character from counting as both ends.
    if (path.size() >= 2 && path.front() == '(' && path.back() == ')') path = path.substr(1, path.size() - 2);
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    Screen& s = screen();
    try {
      saveScreenshot(s, path);
    } catch (const std::runtime_error& e) {
      throw DriverError(e.what());
    }
    return {{"shot", path}, {"width", s.width()}, {"height", s.height()}};
  });
}

}  // namespace sc

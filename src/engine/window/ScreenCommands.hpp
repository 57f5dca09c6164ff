#pragma once
// Saving the screen as a PNG file, and the driver's `shot FILE` command.
// Works on any Screen (a headless run saves its empty frame).

#include <string>

namespace sc {

class Driver;
class Screen;

/// Writes a capture of `screen` as PNG to `path`; throws std::runtime_error naming the path when it cannot.
void saveScreenshot(Screen& screen, const std::string& path);
/// "yyyy-MM-dd-HHmmss.png" of the local time now.
std::string screenshotFileName();
/// Adds `shot FILE` to `driver`: prints {"shot": FILE, "width": W, "height": H}.
void registerScreenCommands(Driver& driver);

}  // namespace sc

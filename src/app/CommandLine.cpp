/*
 * Turns the command line into HostOptions with CLI11. Options that match a field are bound
 * straight to `out`, so one that isn't given keeps the value already there; those that must be
 * inverted, translated or combined go to locals and are copied once the parse has succeeded. Help,
 * version text and errors are printed here, and the returned status then ends the program.
 */
#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <iostream>

namespace sc {

std::optional<int> parseCommandLine(int argc, char** argv, HostOptions& out) {
  CLI::App cli{"Santa Cart - a Christmas driving game"};
  cli.set_version_flag("--version", std::string("santa-cart ") + SANTA_VERSION);
  bool headless = false, fullscreen = false, noVsync = false;
  std::string platform = "android";
  int width = 0, height = 0;
  cli.add_flag("--headless", headless, "Run without window, GL or audio (the test driver)");
  cli.add_option("--fps", out.fps, "Headless frames per second (fixed frame time 1/fps)")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--seed", out.seed, "Seed of the random numbers");
  cli.add_option("--data", out.dataDir, "Data folder (settings, log, screenshots)");
  cli.add_option("--platform", platform, "Platform the game believes it runs on")
      ->check(CLI::IsMember({"android", "other", "editor"}));
  cli.add_option("--scene", out.scene, "First scene to load ('none': nothing)");
  cli.add_option("--script", out.script, "Driver script to run ('-': standard input)");
  cli.add_option("--assets", out.assetsDir, "Folder holding scenes/ and data/");
  cli.add_option("--run-seconds", out.runSeconds, "Headless without a script: seconds to run (0: until quit)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--width", width, "Window width in pixels")->check(CLI::Range(320, 16384));
  cli.add_option("--height", height, "Window height in pixels")->check(CLI::Range(240, 16384));
  cli.add_flag("--fullscreen", fullscreen, "Start in full screen");
  cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
  cli.add_flag("--gles", out.gles, "Draw with OpenGL ES 3.0 (as a phone does) instead of OpenGL 3.3");
  cli.add_flag("--autoplay", out.autoplay, "The autopilot plays");
  bool variant = false;
  cli.add_flag("--variant", variant, "Start in the single-scene variant (the scene \"Variant\")")
      ->excludes("--scene");
  cli.add_flag("--verbose", out.echoLog, "Copy log lines to standard error");
  // CLI11 derives its help and version exceptions from ParseError, so they must be caught first;
  // otherwise --help would print as an error and return 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << cli.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "santa-cart: " << e.what() << "\n\n" << cli.help();
    return 2;
  }
  if (variant) out.scene = kVariantScene;
  out.headless = headless;
  out.fullscreen = fullscreen;
  out.vsync = !noVsync;
  // Zero means not given, since the range checks refuse it. One side is enough: --width 1920 alone
  // keeps the height already in `out` and still marks the size as chosen.
  if (width || height) {
    out.sizeChosen = true;
    if (width) out.width = width;
    if (height) out.height = height;
  }
  // IsMember let only three names through, so the last case is "android".
  out.platform = platform == "other"    ? PlatformKind::Other
                 : platform == "editor" ? PlatformKind::Editor
                                        : PlatformKind::Android;
  out.executable = argc > 0 ? argv[0] : "santa-cart";
  return std::nullopt;
}

}  // namespace sc

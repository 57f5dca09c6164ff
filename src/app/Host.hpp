#pragma once
// The composition root of a running game: the runtime, every service and
// system, and the main loop (headless or windowed).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/driver/DriverHost.hpp"
#include "platform/AppServices.hpp"

namespace sc {

class Runtime;
class Driver;
class SqliteStore;
class FileLog;
class JsonAnalytics;
class ManualClock;
class SeededRandom;
class JsonConfig;
class HeadlessAudio;
class HeadlessScreen;
class TouchAxes;
class PhysicsWorld;
class DrivingInput;
class LocalAds;
class DesktopAndroid;
class Autopilot;
class DataFolderLock;

struct HostOptions {
  bool headless = true;
  int fps = 60;         // headless: fixed frame time 1/fps
  uint64_t seed = 1;    // random numbers
  std::string dataDir;  // empty: the XDG data folder
  PlatformKind platform = PlatformKind::Android;
  std::string scene;       // first scene; empty: the start-up scene; "none": nothing
  std::string script;      // driver script; "-" = standard input; empty: none
  std::string assetsDir;   // scenes/ and data/ live here; empty: found from the binary
  std::string executable;  // argv[0], to find the assets
  double runSeconds = 0;   // headless without a script: seconds to run (0: until quit)
  int width = 1280, height = 720;
  bool sizeChosen = false, fullscreen = false;
  bool vsync = true;
  bool gles = false;      // an OpenGL ES 3.0 context only
  bool autoplay = false;  // the autopilot plays, from launch on
  bool echoLog = false;   // copy log lines to standard error
};

/// The first scene of the app.
inline constexpr const char* kStartupScene = "Start";
/// The first scene of the single-scene variant.
inline constexpr const char* kVariantScene = "Variant";

/// The store file, in the data folder, of the game that starts with scene `firstScene`: the
/// variant keeps its progress (under the same keys) apart from the campaign's.
inline const char* storeFileName(const std::string& firstScene) {
  return firstScene == kVariantScene ? "variant.db" : "settings.db";
}

class Host final : public DriverHost {
 public:
  explicit Host(HostOptions options);
  ~Host() override;

  /// Runs the game to its end; returns the process exit status (2 without
  /// running when another game holds the data folder, 3 when changes could
  /// not be saved at the end).
  int run();
  /// Whether another running game holds the data folder (nothing is then built or written).
  bool folderTaken() const;

  Runtime& runtime() override;
  const HostOptions& options() const { return options_; }
  int fps() const override { return options_.fps; }
  /// Folder holding scenes/ and data/.
  const std::string& assetsDir() const { return assetsDir_; }
  const std::string& dataDir() const { return dataDir_; }

  /// Every key of the game's store, for the driver's dump.
  std::map<std::string, int32_t> storeSnapshot() const override;
  /// Commits the store's pending writes now.
  void commitStore() override;
  /// Local clock control (the driver's `clock`).
  ManualClock& clock() override;
  /// Network reachability override (the driver's `network on|off`).
  void setNetwork(std::optional<bool> reachable) override;
  bool networkReachable() const override;
  /// The app's quit request, if any.
  bool quitRequested() const override;
  int quitCode() const override;
  /// One frame of `dt` seconds, with the clock advanced alongside.
  void frame(float dt) override;

  HeadlessAudio& audio();
  HeadlessScreen& screen();
  TouchAxes& touch();
  PhysicsWorld& physics();
  DrivingInput& input();
  LocalAds& ads();
  /// The autopilot (on from the start with `autoplay`; the driver's `autopilot on|off`).
  Autopilot& autopilot();
  Driver* driver() { return driver_.get(); }
  /// Makes the driver (printing to `out`) with every engine part's commands.
  Driver& makeDriver(std::ostream& out);
  /// Loads the first scene of the options; false (reported on `err`) when it fails.
  bool loadFirstScene(std::ostream& err);
  /// Tells the player `text` (queued until it can be shown): a log line, a
  /// {"notice"} driver line and, in a window, the on-screen notice (shown
  /// for a few seconds when `brief`, longer otherwise).
  void tell(const std::string& text, bool brief = false);
  /// Shows the queued notices; called when a driver or window is ready and after every frame.
  void deliverNotices();
  /// Adds commands of other engine parts to a new driver.
  void setDriverExtension(std::function<void(Driver&)> f) { driverExtension_ = std::move(f); }

 private:
  int runHeadless();
  /// Runs the --script option's file (or standard input) on `driver`; false
  /// (reported) when the file cannot be read.
  bool runScriptOption(Driver& driver, int& status);
  // The windowed run, in its phases: open the window and renderer (0, or the
  // exit status), let them stand in for the headless parts, take the input,
  // show each frame, then run the script or the player's game.
  struct Windowed;
  int runWindowed();
  int openWindow(Windowed& w);
  void attachWindow(Windowed& w);
  void startInput(Windowed& w);
  void showFrame(Windowed& w);
  /// Makes the driver when a script is given and loads the first scene, then, when
  /// `runScript`, runs the script; false with `status` set when that fails.
  bool beginWindowed(Windowed& w, bool runScript, int& status);
  /// One frame of the windowed loop, timed by the clock; `pace` keeps to the display's rate.
  void stepWindowed(Windowed& w, bool pace);
  /// The windowed loop of this platform's back end: on a desktop (HostDesktop.cpp) it runs
  /// until the game quits and returns its status; in a browser tab (HostBrowser.cpp) it hands
  /// the loop to the page's animation frames and returns at once.
  int runLoop(std::unique_ptr<Windowed> window);
  void installServices();
  /// Says that another game holds the data folder (in a window too); returns 2.
  int refuseTakenFolder();
  /// The last commit; changes that could not be saved are reported and make `status` 3.
  int finishStore(int status);

  HostOptions options_;
  std::string assetsDir_, dataDir_;
  std::unique_ptr<DataFolderLock> lock_;  // outlives every part that writes to the folder
  struct Notice {
    std::string text;
    bool brief = false;
  };
  std::vector<Notice> notices_;                                     // told but not shown yet
  std::function<void(const std::string&, bool brief)> showNotice_;  // the window's notice, while it is open
  uint64_t sharesTold_ = 0;  // the desktop shares whose notice was told
  struct Parts;
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<Driver> driver_;
  std::function<void(Driver&)> driverExtension_;
};

/// Finds the folder holding scenes/ near the executable or in the installed data folder.
std::string findAssetsDir(const std::string& executable);

}  // namespace sc

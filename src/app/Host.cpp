/*
 * Builds a running game and drives it frame by frame. The constructor settles the asset and data
 * folders, takes the folder's lock and, only if no other game holds it, creates the parts and
 * publishes raw pointers to them in the global service table. A headless run then makes the
 * driver, loads the first scene, and either hands control to a script or calls frame() in a loop;
 * finishStore() does the last commit. Messages for the player queue up in tell() until
 * deliverNotices() sends them out.
 */
#include "app/Host.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>

#include "app/autopilot/Autopilot.hpp"
#include "app/autopilot/AutopilotCommands.hpp"
#include "engine/ads/AdsCommands.hpp"
#include "engine/ads/LocalAds.hpp"
#include "engine/android/DesktopAndroid.hpp"
#include "engine/core/EventSink.hpp"
#include "engine/core/PlayerNotice.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/driver/Driver.hpp"
#include "engine/headless/HeadlessAudio.hpp"
#include "engine/headless/HeadlessScreen.hpp"
#include "engine/physics/DrivingInput.hpp"
#include "engine/physics/PhysicsCommands.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/TouchAxes.hpp"
#include "engine/services/AppService.hpp"
#include "engine/services/FileLog.hpp"
#include "engine/services/JsonAnalytics.hpp"
#include "engine/services/JsonConfig.hpp"
#include "engine/services/ManualClock.hpp"
#include "engine/services/SeededRandom.hpp"
#include "engine/services/SystemClock.hpp"
#include "engine/store/DataFolder.hpp"
#include "engine/store/DataFolderLock.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/window/ScreenCommands.hpp"
#include "menu/StoredOptions.hpp"
#include "platform/Services.hpp"

namespace fs = std::filesystem;

namespace sc {

// Members are destroyed in reverse order, so a part must be declared after those it holds
// references to: the autopilot goes before the input and runtime it was given, and the analytics
// before the clock. The two registrations go first, while the runtime they came from still exists.
struct Host::Parts {
  std::unique_ptr<FileLog> log;
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<ManualClock> clock;
  std::unique_ptr<JsonAnalytics> analytics;
  std::unique_ptr<AppService> app;
  std::unique_ptr<SeededRandom> random;
  std::unique_ptr<JsonConfig> config;
  std::unique_ptr<HeadlessAudio> audio;
  std::unique_ptr<HeadlessScreen> screen;
  std::unique_ptr<TouchAxes> touch;
  std::unique_ptr<LocalAds> ads;
  std::unique_ptr<DesktopAndroid> android;  // the phone's Android classes, stood in for
  StoredOptions options;                    // the player's map and steering options, kept by the game
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<DrivingInput> input;
  std::unique_ptr<Autopilot> autopilot;  // plays through `input` when switched on
  Registration physicsOn, storeCommits;
};

// Linux's /proc/self/exe names the real binary even when it was started through PATH or a symlink;
// argv[0] is the fallback. For a binary in /usr/bin the places tried are /usr/bin,
// /usr/share/santa-cart and the working directory, and the first with a scenes entry wins. If none
// has one, the binary's own folder is returned unchecked.
std::string findAssetsDir(const std::string& executable) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(executable, ec);
  std::vector<fs::path> candidates;
  fs::path dir = exe.parent_path();
  candidates.push_back(dir);                                  // build tree: scenes/ beside the binary
  candidates.push_back(dir / ".." / "share" / "santa-cart");  // installed
  candidates.push_back(fs::current_path(ec));
  for (auto& c : candidates)
    if (fs::exists(c / "scenes", ec)) return fs::weakly_canonical(c, ec).string();
  return dir.string();
}

// When the folder is taken, the members of Parts stay null, which is why the destructor tests them
// before use.
Host::Host(HostOptions options) : options_(std::move(options)), parts_(std::make_unique<Parts>()) {
  assetsDir_ = options_.assetsDir.empty() ? findAssetsDir(options_.executable) : options_.assetsDir;
  dataDir_ = options_.dataDir.empty() ? defaultDataFolder() : options_.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  dataDir_ = fs::absolute(dataDir_, ec).string();
  lock_ = DataFolderLock::take(dataDir_);
  if (folderTaken()) return;  // a second game on the folder must not write to it
  installServices();
}

bool Host::folderTaken() const { return lock_->state() == DataFolderLock::State::TakenByOther; }

// The driver goes first because it refers to this host and its parts. The first commit saves what
// is pending before the scene is unloaded, the second whatever the unloading wrote. The service
// table and the notice listener are global and point into this object, so they are cleared before
// the parts are freed.
Host::~Host() {
  driver_.reset();
  if (parts_->store) parts_->store->commit();
  if (parts_->runtime) parts_->runtime->unload();
  if (parts_->store) parts_->store->commit();
  services() = ServiceTable{};
  noticeListener() = nullptr;
}

// The log comes first, since the store's callback and several later parts write to it.
void Host::installServices() {
  Parts& p = *parts_;
  p.log = std::make_unique<FileLog>(dataDir_, options_.echoLog);
  if (lock_->state() == DataFolderLock::State::Unavailable)
    p.log->warning("data folder " + dataDir_ + " cannot be locked against a second game (" + lock_->error() +
                   ")");
  // No driver or window exists yet, so what the store tells the player here waits in the queue.
  p.store = SqliteStore::open(
      dataDir_ + "/" + storeFileName(options_.scene), [this](std::string line) { parts_->log->line(line); },
      [this](std::string text) { tell(text); });
  // The system time is read only once; from then on frame() moves this clock by its dt.
  LocalTime start = SystemClock().now();
  p.clock = std::make_unique<ManualClock>(start);
  p.analytics = std::make_unique<JsonAnalytics>(dataDir_, *p.clock, p.log.get());
  p.app = makeAppService(*p.log, dataDir_, /*openOutside=*/!options_.headless, AppService::kDefaultPackageId,
                         options_.platform);
  p.random = std::make_unique<SeededRandom>(options_.seed);
  std::string error;
  p.config = JsonConfig::load(assetsDir_ + "/data/config.json", error);
  // An unreadable file is replaced by an empty configuration, so p.config is never null below or
  // in the service table.
  if (!p.config) {
    p.log->warning("settings of the build not read: " + error);
    p.config = std::make_unique<JsonConfig>(JsonConfig::Values{});
  }
  p.app->setStoreWebPage(p.config->text("storeAppPageWeb"));
  // What the engine tells the player (a waiting button's reason, what a link did) is a notice.
  noticeListener() = [this](const std::string& text) { tell(text, true); };
  p.audio = std::make_unique<HeadlessAudio>();
  p.screen = std::make_unique<HeadlessScreen>(options_.width, options_.height);
  p.touch = std::make_unique<TouchAxes>();
  p.ads = std::make_unique<LocalAds>();
  p.android = std::make_unique<DesktopAndroid>(*p.app, *p.log);
  p.runtime = std::make_unique<Runtime>(assetsDir_ + "/scenes");
  p.physics = std::make_unique<PhysicsWorld>(*p.runtime);
  p.physicsOn = p.runtime->addSystem(p.physics.get());
  p.input = std::make_unique<DrivingInput>(*p.touch);
  p.autopilot = std::make_unique<Autopilot>(*p.runtime, *p.input);
  p.autopilot->setContinueAfterResult(options_.autoplay);
  p.autopilot->setEnabled(options_.autoplay);
  // Writes made during a frame are committed together at its end, and also before a scene change.
  p.storeCommits = p.runtime->addFrameEndListener([this] { parts_->store->commit(); });
  p.runtime->addBeforeSceneChangeListener([this] { parts_->store->commit(); });

  // The table owns nothing. The runtime fills two places, as both the time and the scene service.
  ServiceTable& s = services();
  s.store = p.store.get();
  s.log = p.log.get();
  s.analytics = p.analytics.get();
  s.app = p.app.get();
  s.localClock = p.clock.get();
  s.random = p.random.get();
  s.config = p.config.get();
  s.time = p.runtime.get();
  s.scenes = p.runtime.get();
  s.audio = p.audio.get();
  s.screen = p.screen.get();
  s.touch = p.touch.get();
  s.ads = p.ads.get();
  s.options = &p.options;
  s.android = p.android.get();
}

// These accessors dereference parts without a check, so they may be called only when folderTaken()
// is false.
Runtime& Host::runtime() { return *parts_->runtime; }
std::map<std::string, int32_t> Host::storeSnapshot() const { return parts_->store->all(); }
void Host::commitStore() { parts_->store->commit(); }
ManualClock& Host::clock() { return *parts_->clock; }
void Host::setNetwork(std::optional<bool> reachable) { parts_->app->setNetworkOverride(reachable); }
bool Host::networkReachable() const { return parts_->app->networkReachable(); }
bool Host::quitRequested() const { return parts_->app->quitRequested(); }
int Host::quitCode() const { return parts_->app->quitCode(); }
HeadlessAudio& Host::audio() { return *parts_->audio; }
HeadlessScreen& Host::screen() { return *parts_->screen; }
TouchAxes& Host::touch() { return *parts_->touch; }
PhysicsWorld& Host::physics() { return *parts_->physics; }
DrivingInput& Host::input() { return *parts_->input; }
LocalAds& Host::ads() { return *parts_->ads; }
Autopilot& Host::autopilot() { return *parts_->autopilot; }

// The order matters: the input is applied before the runtime steps, the ads see the game time that
// step produced, and notices raised anywhere in the frame go out at its end.
void Host::frame(float dt) {
  if (parts_->autopilot->enabled()) parts_->autopilot->update(dt);  // before the input is applied
  parts_->input->apply();
  parts_->runtime->frame(dt);
  parts_->ads->update(parts_->runtime->gameTime());
  parts_->clock->advance(dt);
  parts_->app->poll();
  deliverNotices();
}

void Host::tell(const std::string& text, bool brief) { notices_.push_back({text, brief}); }

void Host::deliverNotices() {
  // A share on the desktop says where its picture went (or what was copied).
  if (parts_->android && parts_->android->lastShare().serial != sharesTold_) {
    const DesktopShare& share = parts_->android->lastShare();
    // Remembering the serial tells each share once, though this runs after every frame. Its notice
    // joins the queue emptied just below.
    sharesTold_ = share.serial;
    if (!share.notice.empty()) tell(share.notice, true);
  }
  // The queue is swapped out before the loop, so a notice told while these are being shown waits
  // for the next call instead of changing the list under iteration.
  for (const Notice& n : std::exchange(notices_, {})) {
    parts_->log->line("notice: " + n.text);
    emitEvent(nlohmann::json::object({{"notice", n.text}}));
    if (showNotice_) showNotice_(n.text, n.brief);
  }
}

// Changes still pending after the final commit are lost. They turn status 0 into 3, but an earlier
// failure such as 2 is kept.
int Host::finishStore(int status) {
  SqliteStore& store = *parts_->store;
  store.commitAtExit();
  if (store.pendingChanges() == 0) return status;
  std::cerr << "santa-cart: " << store.pendingChanges() << " changes could not be saved to " << store.path()
            << " (" << store.lastError() << "); they are lost\n";
  return status == 0 ? 3 : status;
}

int Host::run() {
  if (folderTaken()) return refuseTakenFolder();
  return options_.headless ? runHeadless() : runWindowed();
}

bool Host::loadFirstScene(std::ostream& err) {
  if (options_.scene == "none") return true;
  std::string first = options_.scene.empty() ? kStartupScene : options_.scene;
  try {
    parts_->runtime->loadNow(first);
  } catch (const std::exception& e) {
    err << "santa-cart: cannot load scene '" << first << "': " << e.what() << "\n";
    return false;
  }
  return true;
}

// Replaces any earlier driver, so references to that one become invalid. The extension runs last,
// after the built-in commands are registered.
Driver& Host::makeDriver(std::ostream& out) {
  driver_ = std::make_unique<Driver>(*this, out);
  registerPhysicsCommands(*driver_, *parts_->physics, *parts_->input);
  registerAdsCommands(*driver_, *parts_->ads);
  registerAutopilotCommands(*driver_, *parts_->autopilot);
  registerScreenCommands(*driver_);
  if (driverExtension_) driverExtension_(*driver_);
  return *driver_;
}

// `status` is left untouched when the file cannot be opened.
bool Host::runScriptOption(Driver& driver, int& status) {
  if (options_.script == "-") {
    status = driver.runScript(std::cin);
    return true;
  }
  std::ifstream in(options_.script);
  if (!in) {
    std::cerr << "santa-cart: cannot read script '" << options_.script << "'\n";
    return false;
  }
  status = driver.runScript(in);
  return true;
}

int Host::runHeadless() {
  Driver& driver = makeDriver(std::cout);
  // Sends out notices queued during construction, now that a driver is there to print them.
  deliverNotices();
  if (!loadFirstScene(std::cerr)) return 1;
  int status = 0;
  if (!options_.script.empty()) {
    if (!runScriptOption(driver, status)) return 2;
  } else {
    float dt = 1.0f / static_cast<float>(options_.fps);
    // At 60 fps, 2.5 seconds make 150 frames; 0 seconds give -1, which means no limit until the
    // game quits. The loop does not wait between frames, so game time can run faster than real
    // time.
    long frames = options_.runSeconds > 0 ? std::lround(options_.runSeconds * options_.fps) : -1;
    for (long i = 0; (frames < 0 || i < frames) && !quitRequested(); ++i) frame(dt);
    if (quitRequested()) status = quitCode();
  }
  return finishStore(status);
}

}  // namespace sc

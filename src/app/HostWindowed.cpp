// The windowed run: a window with its GL renderer, SDL audio and input take
// the place of the headless screen and audio for as long as it lasts.
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "app/HostWindow.hpp"

#include "engine/ads/LocalAds.hpp"
#include "engine/audio/SdlAudio.hpp"
#include "engine/audio/SoundPlayer.hpp"
#include "engine/core/Registration.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/driver/Driver.hpp"
#include "engine/physics/DrivingInput.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/store/DataFolderLock.hpp"
#include "engine/window/FrameLog.hpp"
#include "engine/window/GlScreen.hpp"
#include "engine/window/InputRouter.hpp"
#include "engine/window/ScreenCommands.hpp"
#include "engine/window/SdlWindow.hpp"
#include "engine/window/WindowCommands.hpp"
#include "platform/Services.hpp"

namespace sc {

using Clock = WindowClock;

// Returns the exit status 2 after telling the player. The process number is added only when the
// lock knows a holder above 0.
int Host::refuseTakenFolder() {
  std::string text = "Santa Cart is already running on the data folder " + dataDir_;
  if (lock_->holder() > 0) text += " (process " + std::to_string(lock_->holder()) + ")";
  text += ". Close it first, or start this one with --data and another folder.";
  std::cerr << "santa-cart: " << text << "\n";
  // A player who started the game from a menu sees no terminal: the window shows it.
  if (!options_.headless) SdlWindow::showMessage("Santa Cart", text);
  return 2;
}

// Each step uses what the one before put into `w`: the renderer needs the window, and the input
// needs window, renderer and screen. Any status but 0 from openWindow() ends the run before
// something is attached.
int Host::runWindowed() {
  auto w = std::make_unique<Windowed>();
  if (int status = openWindow(*w)) return status;
  attachWindow(*w);
  startInput(*w);
  // The reference stays good after the move below: only the pointer changes owner, the Windowed
  // itself stays where it is on the heap.
  Windowed& shown = *w;
  w->frameShown = runtime().addFrameEndListener([this, &shown] { showFrame(shown); });
  return runLoop(std::move(w));
}

// Returns 0 with window and renderer ready, or the exit status: 2 without a font or a window, 1
// when the renderer throws. The font is looked for first, so no window flashes up just to close
// again.
int Host::openWindow(Windowed& w) {
  WindowOptions wo;
  wo.width = options_.width;
  wo.height = options_.height;
  wo.fullscreen = options_.fullscreen;
  wo.vsync = options_.vsync;
  wo.gles = options_.gles;
  if (!FontLibrary::shared().face(false)) {
    // Without a font every label and number would be missing: say what to install instead.
    std::cerr
        << "santa-cart: no font: DejaVuSans.ttf or DejaVuSans-Bold.ttf was not found (or not readable) in";
    for (const std::string& dir : FontLibrary::searchFolders()) std::cerr << " " << dir;
    std::cerr << "\nInstall the Debian package fonts-dejavu-core, or set SANTA_FONT_DIR to a folder that "
                 "holds them.\n";
    return 2;
  }
  std::string error;
  w.window = SdlWindow::open(wo, error);
  if (!w.window) {
    std::cerr << "santa-cart: cannot open a window: " << error << "\n"
              << "There seems to be no display (or no OpenGL 3.3 / OpenGL ES 3.0 for it).\n"
              << "To run the game without a window, use the headless driver:\n"
              << "  santa-cart --headless --script FILE    (commands: docs/DRIVER.md)\n";
    return 2;
  }
  try {
    w.renderer = std::make_unique<Renderer>(runtime(), w.window->gles());
  } catch (const std::exception& e) {
    std::cerr << "santa-cart: the renderer cannot start on " << w.window->description() << ": " << e.what()
              << "\n";
    return 1;
  }
  w.renderer->setSize(w.window->drawableWidth(), w.window->drawableHeight());
  w.renderer->setRefreshRate(w.window->refreshRate());
  w.renderer->overlay().keyHints = InputRouter::keyHints();
  return 0;
}

// The hooks set here hold plain references into `w`. They rely on the member order of Windowed,
// which takes the screen down before the renderer and the window.
void Host::attachWindow(Windowed& w) {
  Renderer& renderer = *w.renderer;
  SdlWindow& window = *w.window;
  w.screen = std::make_unique<GlScreen>(window, options_.sizeChosen || options_.fullscreen,
                                        [&renderer] { renderer.draw(); });
  GlScreen& screen = *w.screen;
  renderer.setDensity(screen.pixelDensity());
  // A drawn picture counts as fresh until showFrame() has swapped it to the display and clears the
  // mark.
  renderer.setDrawnHook([&screen](const std::string&) { screen.setFresh(true); });
  screen.setShareHook([&renderer](float share) { renderer.setPictureShare(share); });
  // The size comes first, because the new layout is worked out from it.
  screen.setResizeHook([&renderer, &window] {
    renderer.setSize(window.drawableWidth(), window.drawableHeight());
    renderer.relayout();
  });
  // The settings are copied over while the table still names the headless services; after the two
  // assignments below, the window's own would be read instead.
  ServiceTable& table = services();
  w.audio.setVolume(table.audio ? table.audio->volume() : 1);
  if (table.audio) w.audio.setMix(table.audio->musicVolume(), table.audio->effectsVolume());
  if (table.screen) screen.setPictureShare(table.screen->pictureShare());
  // The window's screen and audio stand in for the headless ones; the volume set meanwhile stays.
  w.headlessBack = Registration([&table, screenBefore = table.screen, audioBefore = table.audio] {
    // Read before the table changes back, while its audio is still the window's. The two earlier
    // pointers were captured when this Registration was made, so it has to be made before they are
    // replaced.
    float volume = table.audio ? table.audio->volume() : 1;
    table.screen = screenBefore;
    table.audio = audioBefore;
    if (audioBefore) audioBefore->setVolume(volume);
  });
  table.screen = &screen;
  table.audio = &w.audio;
  w.player = std::make_unique<SoundPlayer>(runtime(), w.audio);
  w.rendererOn = runtime().addSystem(&renderer);
  w.playerOn = runtime().addSystem(w.player.get());

  // A missing sound device does not stop the run; it is only told in the log.
  sc::log().line("window " + std::to_string(window.drawableWidth()) + "x" +
                 std::to_string(window.drawableHeight()) + ", " + window.description() +
                 (window.gles() ? " (ES)" : "") +
                 (w.audio.open() ? ", sound on" : ", no sound device: " + w.audio.deviceError()));
  showNotice_ = [&w](const std::string& text, bool brief) {
    w.say(text, brief ? kNoticeSeconds : kStoreNoticeSeconds);
  };
  // The notice function refers to `w`, so it is taken away before `w` goes.
  w.noticeOn = Registration([this] { showNotice_ = nullptr; });
}

void Host::startInput(Windowed& w) {
  InputRouter::Hooks hooks;
  hooks.quit = [] { sc::app().quit(0); };
  w.click.name = w.click.synth = "click";
  hooks.pressed = [&w] { w.audio.playOnce(&w.click, w.audio.listener(), 0.6f); };
  // A failed save is caught here, logged and shown as a notice, and the game goes on.
  hooks.screenshot = [this, &w] {
    std::string path = dataDir_ + "/" + screenshotFileName();
    try {
      saveScreenshot(*w.screen, path);
      sc::log().line("screenshot saved to " + path);
      std::cout << "Screenshot saved to " << path << std::endl;
      w.say("Screenshot saved to " + path);
    } catch (const std::exception& e) {
      sc::log().warning(std::string("screenshot not saved: ") + e.what());
      w.say(std::string("Screenshot not saved: ") + e.what());
    }
  };
  // While a video ad plays it takes every press; its skip control ends it as skipped.
  hooks.overlay = [this, &w](float x, float y) {
    // False lets the press go on to the game when no ad is showing.
    if (ads().showing().empty()) return false;
    const UiLayout& layout = w.renderer->layout();
    Vec2 centre, half;
    videoSkipControl(layout.width(), layout.height(), layout.scale(), centre, half);
    // The press counts y from the top, the control from the bottom: in a layout 720 high, y = 20
    // becomes 700.
    float up = static_cast<float>(layout.height()) - y;
    if (std::abs(x - centre.x) <= half.x && std::abs(up - centre.y) <= half.y)
      ads().finish(AdResult::Skipped);
    // True also for a press beside the skip control, so that nothing under the ad is clicked.
    return true;
  };
  w.router = std::make_unique<InputRouter>(*w.window, *w.renderer, *w.screen, &input(), hooks);
}

void Host::showFrame(Windowed& w) {
  // After every frame (its captures done): show it, then take the events for the next one.
  Renderer& renderer = *w.renderer;
  // An unchanged count means that nothing drew in this frame, and the swap would have no new
  // picture to show.
  if (renderer.framesDrawn() == w.drawnBefore) renderer.draw();  // no scene: the frame is still drawn
  w.drawnBefore = renderer.framesDrawn();
  // The swap is timed on its own, since it may include a wait for the display that is no drawing
  // cost.
  auto swapStart = Clock::now();
  w.window->swap();
  double swapMs = std::chrono::duration<double, std::milli>(Clock::now() - swapStart).count();
  w.screen->setFresh(false);
  w.frameLog.shown(runtime().current(), renderer.lastWorldMs(), renderer.lastUiMs(), swapMs,
                   renderer.viewScale());
  // The window may have gone to another display (or the page's zoom changed).
  renderer.setDensity(w.screen->pixelDensity());
  // Events come after the swap, so a press answers the picture just shown. The overlay values set
  // below are then drawn with the next frame.
  w.router->pumpEvents();
  UiOverlay& o = renderer.overlay();
  PushButton* focused = w.router->focus().current(renderer.layout());
  o.focused = focused ? focused->object() : nullptr;
  // -1 stands for no ad showing.
  o.videoProgress = ads().showing().empty() ? -1.0f : static_cast<float>(ads().progress());
  // The seconds left also give the opacity, so the fade is the last second of the notice: with 2.5
  // s left it is 1, with 0.4 s left it is 0.4, and at 0 the text is dropped.
  float left = std::chrono::duration<float>(w.noticeUntil - Clock::now()).count();
  o.notice = left > 0 ? w.notice : "";
  o.noticeAlpha = std::min(1.0f, std::max(0.0f, left));
}

// Returns false when the run must end at once, with the exit code in `status`. With `runScript`
// the whole script runs here, before the loop; without it the driver is only made ready and the
// caller feeds it the lines.
bool Host::beginWindowed(Windowed& w, bool runScript, int& status) {
  if (!options_.script.empty()) {
    Driver& driver = makeDriver(std::cout);
    registerWindowCommands(driver, *w.window, *w.renderer, *w.router);
  }
  // The notices need the function that attachWindow() set, so they cannot be delivered earlier.
  deliverNotices();
  if (!loadFirstScene(std::cerr)) {
    status = 1;
    return false;
  }
  if (runScript && driver_ && !runScriptOption(*driver_, status)) {
    driver_.reset();
    status = 2;
    return false;
  }
  return true;
}

void Host::stepWindowed(Windowed& w, bool pace) {
  // A reported rate below 30, such as 0, counts as 30, which also keeps the division sound. 60 Hz
  // gives a period of about 16.7 ms.
  const double period = 1.0 / std::max(30, w.window->refreshRate());
  Clock::time_point now = Clock::now();
  // The first frame has no earlier one to measure from and takes 1/60 s. Later steps are capped at
  // 0.1 s, so after a stall of 2 s the game moves on by 0.1 s instead of jumping.
  float dt = w.first ? 1.0f / 60 : std::min(0.1f, std::chrono::duration<float>(now - w.last).count());
  w.first = false;
  w.last = now;
  frame(dt);
  // At 60 Hz a frame that took 5 ms is followed by a sleep of about 11.7 ms. One that took 15 ms
  // or more, as when the swap waited for the display, gets no sleep.
  auto spent = std::chrono::duration<double>(Clock::now() - now).count();
  // What the frame itself took: the wait below says nothing about how long drawing takes.
  w.renderer->frameWorked(spent * 1000);
  // Without a display that waits for the refresh, keep to its rate instead of spinning.
  if (pace && spent < period * 0.9)
    std::this_thread::sleep_for(std::chrono::duration<double>(period - spent));
}
}  // namespace sc

// The windowed run: a window with its GL renderer, SDL audio and input take
// the place of the headless screen and audio for as long as it lasts.
#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "app/HostWindow.hpp"

#include "engine/ads/LocalAds.hpp"
#include "engine/audio/SdlAudio.hpp"
#include "engine/audio/SoundPlayer.hpp"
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

int Host::refuseTakenFolder() {
  std::string text = "Santa Cart is already running on the data folder " + dataDir_;
  if (lock_->holder() > 0) text += " (process " + std::to_string(lock_->holder()) + ")";
  text += ". Close it first, or start this one with --data and another folder.";
  std::cerr << "santa-cart: " << text << "\n";
  // A player who started the game from a menu sees no terminal: the window shows it.
  if (!options_.headless) SdlWindow::showMessage("Santa Cart", text);
  return 2;
}

Host::Window::~Window() {
  *alive = false;
  router.reset();
  host.showNotice_ = nullptr;
  if (renderer) host.runtime().removeSystem(renderer.get());
  if (player) host.runtime().removeSystem(player.get());
  player.reset();
  swap.reset();
  audio.reset();
  screen.reset();
  renderer.reset();
  window.reset();
}

std::optional<int> Host::Window::open() {
  const HostOptions& options = host.options_;
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  wo.vsync = options.vsync;
  wo.gles = options.gles;
  if (!FontLibrary::shared().face(false)) {
    // Without a font every label and number would be missing: say what to install instead.
    std::cerr << "santa-cart: no font: DejaVuSans.ttf or DejaVuSans-Bold.ttf was not found (or not readable) in";
    for (const std::string& dir : FontLibrary::searchFolders()) std::cerr << " " << dir;
    std::cerr << "\nInstall the Debian package fonts-dejavu-core, or set SANTA_FONT_DIR to a folder that holds them.\n";
    return 2;
  }
  std::string error;
  window = SdlWindow::open(wo, error);
  if (!window) {
    std::cerr << "santa-cart: cannot open a window: " << error << "\n"
              << "There seems to be no display (or no OpenGL 3.3 / OpenGL ES 3.0 for it).\n"
              << "To run the game without a window, use the headless driver:\n"
              << "  santa-cart --headless --script FILE    (commands: docs/DRIVER.md)\n";
    return 2;
  }
  try {
    renderer = std::make_unique<Renderer>(host.runtime(), window->gles());
  } catch (const std::exception& e) {
    std::cerr << "santa-cart: the renderer cannot start on " << window->description() << ": " << e.what() << "\n";
    return 1;
  }
  renderer->setSize(window->drawableWidth(), window->drawableHeight());
  renderer->overlay().keyHints = InputRouter::keyHints();

  screen = std::make_unique<GlScreen>(*window, options.sizeChosen || options.fullscreen, [this] { renderer->draw(); });
  renderer->setDrawnHook([this](const std::string&) { screen->setFresh(true); });
  screen->setShareHook([this](float share) { renderer->setPictureShare(share); });
  screen->setResizeHook([this] {
    renderer->setSize(window->drawableWidth(), window->drawableHeight());
    renderer->relayout();
  });
  audio = std::make_unique<SdlAudio>();
  audio->setVolume(services().audio ? services().audio->volume() : 1);
  if (services().audio) audio->setMix(services().audio->musicVolume(), services().audio->effectsVolume());
  if (services().screen) screen->setPictureShare(services().screen->pictureShare());
  swap = std::make_unique<ServiceSwap>(screen.get(), audio.get());
  player = std::make_unique<SoundPlayer>(host.runtime(), *audio);
  host.runtime().addSystem(renderer.get());
  host.runtime().addSystem(player.get());

  sc::log().line("window " + std::to_string(window->drawableWidth()) + "x" + std::to_string(window->drawableHeight()) +
                 ", " + window->description() + (window->gles() ? " (ES)" : "") +
                 (audio->open() ? ", sound on" : ", no sound device: " + audio->deviceError()));
  connect();
  return std::nullopt;
}

void Host::Window::connect() {
  host.showNotice_ = [this](const std::string& text) { say(text, kStoreNoticeSeconds); };
  InputRouter::Hooks hooks;
  hooks.quit = [] { sc::app().quit(0); };
  click.name = click.synth = "click";
  hooks.pressed = [this] { audio->playOnce(&click, audio->listener(), 0.6f); };
  hooks.screenshot = [this] {
    std::string path = host.dataDir_ + "/" + screenshotFileName();
    try {
      saveScreenshot(*screen, path);
      sc::log().line("screenshot saved to " + path);
      std::cout << "Screenshot saved to " << path << std::endl;
      say("Screenshot saved to " + path);
    } catch (const std::exception& e) {
      sc::log().warning(std::string("screenshot not saved: ") + e.what());
      say(std::string("Screenshot not saved: ") + e.what());
    }
  };
  // While a video ad plays it takes every press; its skip control ends it as skipped.
  hooks.overlay = [this](float x, float y) {
    if (host.ads().showing().empty()) return false;
    const UiLayout& layout = renderer->layout();
    Vec2 centre, half;
    videoSkipControl(layout.width(), layout.height(), layout.scale(), centre, half);
    float up = static_cast<float>(layout.height()) - y;
    if (std::abs(x - centre.x) <= half.x && std::abs(up - centre.y) <= half.y) host.ads().finish(AdResult::Skipped);
    return true;
  };
  router = std::make_unique<InputRouter>(*window, *renderer, *screen, &host.input(), hooks);
  host.runtime().addFrameEndListener([alive = alive, this] {
    if (*alive) frameEnd();
  });
}

void Host::Window::frameEnd() {
  if (renderer->framesDrawn() == drawnBefore) renderer->draw();  // no scene: the frame is still drawn
  drawnBefore = renderer->framesDrawn();
  auto swapStart = WindowClock::now();
  window->swap();
  double swapMs = std::chrono::duration<double, std::milli>(WindowClock::now() - swapStart).count();
  screen->setFresh(false);
  frameLog.shown(host.runtime().current(), renderer->lastWorldMs(), renderer->lastUiMs(), swapMs,
                 renderer->viewScale());
  router->pumpEvents();
  UiOverlay& o = renderer->overlay();
  PushButton* focused = router->focus().current(renderer->layout());
  o.focused = focused ? focused->object() : nullptr;
  o.videoProgress = host.ads().showing().empty() ? -1.0f : static_cast<float>(host.ads().progress());
  float left = std::chrono::duration<float>(noticeUntil - WindowClock::now()).count();
  o.notice = left > 0 ? notice : "";
  o.noticeAlpha = std::min(1.0f, std::max(0.0f, left));
}

void Host::Window::step(bool pace) {
  const double period = 1.0 / std::max(30, window->refreshRate());
  WindowClock::time_point now = WindowClock::now();
  float dt = first ? 1.0f / 60 : std::min(0.1f, std::chrono::duration<float>(now - last).count());
  first = false;
  last = now;
  host.frame(dt);
  // Without a display that waits for the refresh, keep to its rate instead of spinning.
  if (pace) {
    auto spent = std::chrono::duration<double>(WindowClock::now() - now).count();
    if (spent < period * 0.9) std::this_thread::sleep_for(std::chrono::duration<double>(period - spent));
  }
}

std::unique_ptr<Host::Window> Host::openWindow(int& status) {
  auto w = std::make_unique<Window>(*this);
  if (auto failed = w->open()) {
    status = *failed;
    return nullptr;
  }
  if (!options_.script.empty()) {
    Driver& driver = makeDriver(std::cout);
    registerWindowCommands(driver, *w->window, *w->renderer, *w->router);
  }
  deliverNotices();
  if (!loadFirstScene(std::cerr)) {
    status = 1;
    return nullptr;
  }
  return w;
}

int Host::runWindowed() {
  int status = 0;
  std::unique_ptr<Window> w = openWindow(status);
  if (!w) return status;
#ifdef __EMSCRIPTEN__
  // In a browser tab the page's animation frames drive the loop: this returns at once.
  return runInBrowser(std::move(w));
#endif
  if (driver_ && !runScriptOption(*driver_, status)) {
    driver_.reset();
    return 2;
  }
  // The game goes on for the player until it or the window asks to quit.
  while (!quitRequested()) w->step(options_.vsync);
  if (quitRequested()) status = quitCode();
  status = finishStore(status);
  driver_.reset();
  return status;
}

}  // namespace sc

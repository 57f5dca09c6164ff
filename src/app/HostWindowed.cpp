// The windowed run: a window with its GL renderer, SDL audio and input take
// the place of the headless screen and audio for as long as it lasts.
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/Host.hpp"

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

namespace {

using Clock = std::chrono::steady_clock;

// Puts the headless screen and audio back when the window goes.
struct ServiceSwap {
  ServiceTable& table;
  Screen* screen;
  Audio* audio;
  ServiceSwap(Screen* s, Audio* a) : table(services()), screen(table.screen), audio(table.audio) {
    table.screen = s;
    table.audio = a;
  }
  ~ServiceSwap() {
    float volume = table.audio ? table.audio->volume() : 1;
    table.screen = screen;
    table.audio = audio;
    if (audio) audio->setVolume(volume);
  }
};

// How long a notice stays at the top of the window, in seconds (it then fades for 1 s).
constexpr int kNoticeSeconds = 4;
// Notices about the player's progress stay longer: they are read once, at start.
constexpr int kStoreNoticeSeconds = 8;

}  // namespace

int Host::refuseTakenFolder() {
  std::string text = "Santa Cart is already running on the data folder " + dataDir_;
  if (lock_->holder() > 0) text += " (process " + std::to_string(lock_->holder()) + ")";
  text += ". Close it first, or start this one with --data and another folder.";
  std::cerr << "santa-cart: " << text << "\n";
  // A player who started the game from a menu sees no terminal: the window shows it.
  if (!options_.headless) SdlWindow::showMessage("Santa Cart", text);
  return 2;
}

int Host::runWindowed() {
  WindowOptions wo;
  wo.width = options_.width;
  wo.height = options_.height;
  wo.fullscreen = options_.fullscreen;
  wo.vsync = options_.vsync;
  wo.gles = options_.gles;
  if (!FontLibrary::shared().face(false)) {
    // Without a font every label and number would be missing: say what to install instead.
    std::cerr << "santa-cart: no font: DejaVuSans.ttf or DejaVuSans-Bold.ttf was not found (or not readable) in";
    for (const std::string& dir : FontLibrary::searchFolders()) std::cerr << " " << dir;
    std::cerr << "\nInstall the Debian package fonts-dejavu-core, or set SANTA_FONT_DIR to a folder that holds them.\n";
    return 2;
  }
  std::string error;
  std::unique_ptr<SdlWindow> window = SdlWindow::open(wo, error);
  if (!window) {
    std::cerr << "santa-cart: cannot open a window: " << error << "\n"
              << "There seems to be no display (or no OpenGL 3.3 / OpenGL ES 3.0 for it).\n"
              << "To run the game without a window, use the headless driver:\n"
              << "  santa-cart --headless --script FILE    (commands: docs/DRIVER.md)\n";
    return 2;
  }
  std::unique_ptr<Renderer> renderer;
  try {
    renderer = std::make_unique<Renderer>(runtime(), window->gles());
  } catch (const std::exception& e) {
    std::cerr << "santa-cart: the renderer cannot start on " << window->description() << ": " << e.what() << "\n";
    return 1;
  }
  renderer->setSize(window->drawableWidth(), window->drawableHeight());
  renderer->overlay().keyHints = InputRouter::keyHints();

  GlScreen screen(*window, options_.sizeChosen || options_.fullscreen, [&] { renderer->draw(); });
  renderer->setDrawnHook([&screen](const std::string&) { screen.setFresh(true); });
  screen.setShareHook([&](float share) { renderer->setPictureShare(share); });
  screen.setResizeHook([&] {
    renderer->setSize(window->drawableWidth(), window->drawableHeight());
    renderer->relayout();
  });
  SdlAudio audio;
  audio.setVolume(services().audio ? services().audio->volume() : 1);
  if (services().audio) audio.setMix(services().audio->musicVolume(), services().audio->effectsVolume());
  if (services().screen) screen.setPictureShare(services().screen->pictureShare());
  ServiceSwap swap(&screen, &audio);
  SoundPlayer player(runtime(), audio);
  runtime().addSystem(renderer.get());
  runtime().addSystem(&player);
  struct Systems {
    Runtime& rt;
    System* a;
    System* b;
    ~Systems() {
      rt.removeSystem(a);
      rt.removeSystem(b);
    }
  } systems{runtime(), renderer.get(), &player};

  sc::log().line("window " + std::to_string(window->drawableWidth()) + "x" + std::to_string(window->drawableHeight()) +
                 ", " + window->description() + (window->gles() ? " (ES)" : "") +
                 (audio.open() ? ", sound on" : ", no sound device: " + audio.deviceError()));

  std::string notice;
  Clock::time_point noticeUntil{};
  auto say = [&](const std::string& text, int seconds = kNoticeSeconds) {
    notice = text;
    noticeUntil = Clock::now() + std::chrono::seconds(seconds);
  };
  showNotice_ = [&say](const std::string& text, bool brief) {
    say(text, brief ? kNoticeSeconds : kStoreNoticeSeconds);
  };
  struct NoticeOff {
    std::function<void(const std::string&, bool)>& show;
    ~NoticeOff() { show = nullptr; }
  } noticeOff{showNotice_};
  InputRouter::Hooks hooks;
  hooks.quit = [] { sc::app().quit(0); };
  Sound click;
  click.name = click.synth = "click";
  hooks.pressed = [&audio, &click] { audio.playOnce(&click, audio.listener(), 0.6f); };
  hooks.screenshot = [&] {
    std::string path = dataDir_ + "/" + screenshotFileName();
    try {
      saveScreenshot(screen, path);
      sc::log().line("screenshot saved to " + path);
      std::cout << "Screenshot saved to " << path << std::endl;
      say("Screenshot saved to " + path);
    } catch (const std::exception& e) {
      sc::log().warning(std::string("screenshot not saved: ") + e.what());
      say(std::string("Screenshot not saved: ") + e.what());
    }
  };
  // While a video ad plays it takes every press; its skip control ends it as skipped.
  hooks.overlay = [this, &renderer](float x, float y) {
    if (ads().showing().empty()) return false;
    const UiLayout& layout = renderer->layout();
    Vec2 centre, half;
    videoSkipControl(layout.width(), layout.height(), layout.scale(), centre, half);
    float up = static_cast<float>(layout.height()) - y;
    if (std::abs(x - centre.x) <= half.x && std::abs(up - centre.y) <= half.y) ads().finish(AdResult::Skipped);
    return true;
  };
  InputRouter router(*window, *renderer, screen, &input(), hooks);

  // After every frame (its captures done): show it, then take the events for the next one.
  FrameLog frameLog;
  auto alive = std::make_shared<bool>(true);
  uint64_t drawnBefore = 0;
  runtime().addFrameEndListener([alive, &renderer, &window, &screen, &frameLog, &router, &drawnBefore, &notice,
                                 &noticeUntil, this] {
    if (!*alive) return;
    if (renderer->framesDrawn() == drawnBefore) renderer->draw();  // no scene: the frame is still drawn
    drawnBefore = renderer->framesDrawn();
    auto swapStart = Clock::now();
    window->swap();
    double swapMs = std::chrono::duration<double, std::milli>(Clock::now() - swapStart).count();
    screen.setFresh(false);
    frameLog.shown(runtime().current(), renderer->lastWorldMs(), renderer->lastUiMs(), swapMs, 
                   renderer->viewScale());
    router.pumpEvents();
    UiOverlay& o = renderer->overlay();
    PushButton* focused = router.focus().current(renderer->layout());
    o.focused = focused ? focused->object() : nullptr;
    o.videoProgress = ads().showing().empty() ? -1.0f : static_cast<float>(ads().progress());
    float left = std::chrono::duration<float>(noticeUntil - Clock::now()).count();
    o.notice = left > 0 ? notice : "";
    o.noticeAlpha = std::min(1.0f, std::max(0.0f, left));
  });
  struct Stop {
    std::shared_ptr<bool> alive;
    ~Stop() { *alive = false; }
  } stop{alive};

  int status = 0;
  if (!options_.script.empty()) {
    Driver& driver = makeDriver(std::cout);
    registerWindowCommands(driver, *window, *renderer, router);
    deliverNotices();
    if (!loadFirstScene(std::cerr)) return 1;
    if (!runScriptOption(driver, status)) {
      driver_.reset();
      return 2;
    }
  } else {
    deliverNotices();
    if (!loadFirstScene(std::cerr)) return 1;
  }

  // The game goes on for the player until it or the window asks to quit.
  const bool pace = options_.vsync;
  const double period = 1.0 / std::max(30, window->refreshRate());
  Clock::time_point last = Clock::now();
  bool first = true;
  while (!quitRequested()) {
    Clock::time_point now = Clock::now();
    float dt = first ? 1.0f / 60 : std::min(0.1f, std::chrono::duration<float>(now - last).count());
    first = false;
    last = now;
    frame(dt);
    // Without a display that waits for the refresh, keep to its rate instead of spinning.
    if (pace) {
      auto spent = std::chrono::duration<double>(Clock::now() - now).count();
      if (spent < period * 0.9) std::this_thread::sleep_for(std::chrono::duration<double>(period - spent));
    }
  }
  if (quitRequested()) status = quitCode();
  status = finishStore(status);
  driver_.reset();
  return status;
}

}  // namespace sc

#pragma once
// What a windowed run holds while its window is open (HostWindowed.cpp), shared
// with the browser's loop (HostBrowser.cpp).

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/Host.hpp"
#include "engine/audio/SdlAudio.hpp"
#include "engine/audio/SoundPlayer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/window/FrameLog.hpp"
#include "engine/window/GlScreen.hpp"
#include "engine/window/InputRouter.hpp"
#include "engine/window/SdlWindow.hpp"
#include "platform/Services.hpp"

namespace sc {

using WindowClock = std::chrono::steady_clock;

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

// Everything a windowed run holds while the window is open, kept together on
// the heap so that the loop can be the host's own or one the browser drives.
struct Host::Window {
  Host& host;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<GlScreen> screen;
  std::unique_ptr<SdlAudio> audio;
  std::unique_ptr<ServiceSwap> swap;
  std::unique_ptr<SoundPlayer> player;
  std::unique_ptr<InputRouter> router;
  std::string notice;
  WindowClock::time_point noticeUntil{};
  Sound click;
  FrameLog frameLog;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  uint64_t drawnBefore = 0;
  WindowClock::time_point last{};
  bool first = true;

  explicit Window(Host& h) : host(h) {}
  ~Window();
  /// Opens the window, the renderer and the sound; the exit status when that fails.
  std::optional<int> open();
  void say(const std::string& text, int seconds = kNoticeSeconds) {
    notice = text;
    noticeUntil = WindowClock::now() + std::chrono::seconds(seconds);
  }
  /// Wires the notices, the input and the end of every frame.
  void connect();
  /// After every frame (its captures done): shows it, then takes the events for the next one.
  void frameEnd();
  /// One frame of the loop, timed by the clock; `pace` keeps to the display's rate.
  void step(bool pace);
};

}  // namespace sc

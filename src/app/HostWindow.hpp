#pragma once
// What a windowed run holds while its window is open (HostWindowed.cpp), shared
// with the browser's loop (HostBrowser.cpp).

#include <chrono>
#include <memory>
#include <string>

#include "app/Host.hpp"
#include "engine/audio/SdlAudio.hpp"
#include "engine/audio/SoundPlayer.hpp"
#include "engine/core/Registration.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/window/FrameLog.hpp"
#include "engine/window/GlScreen.hpp"
#include "engine/window/InputRouter.hpp"
#include "engine/window/SdlWindow.hpp"

namespace sc {

using WindowClock = std::chrono::steady_clock;

// How long a notice stays at the top of the window, in seconds (it then fades for 1 s).
constexpr int kNoticeSeconds = 4;
// Notices about the player's progress stay longer: they are read once, at start.
constexpr int kStoreNoticeSeconds = 8;

// What the windowed run holds while it lasts, on the heap so that the loop can
// be the host's own or the browser's. The members go in the reverse of this
// order: the frame hooks first, the window last.
struct Host::Windowed {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<GlScreen> screen;
  SdlAudio audio;
  Registration headlessBack;  // the headless screen and audio return
  std::unique_ptr<SoundPlayer> player;
  Registration rendererOn, playerOn;
  std::string notice;
  WindowClock::time_point noticeUntil{};
  Registration noticeOn;
  Sound click;
  std::unique_ptr<InputRouter> router;
  FrameLog frameLog;
  uint64_t drawnBefore = 0;
  WindowClock::time_point last{};  // when the previous frame began
  bool first = true;
  Registration frameShown;
  Registration dataKept;  // in a browser tab: the data folder written back after every frame

  /// Shows `text` at the top of the window for `seconds`.
  void say(const std::string& text, int seconds = kNoticeSeconds) {
    notice = text;
    noticeUntil = WindowClock::now() + std::chrono::seconds(seconds);
  }
};

}  // namespace sc

#pragma once
// Where the game reaches the engine's services. The application fills this
// once at start (desktop implementations, or controllable ones in tests).

#include "platform/AdsService.hpp"
#include "platform/AndroidBridge.hpp"
#include "platform/AppServices.hpp"
#include "platform/Audio.hpp"
#include "platform/PlayerOptions.hpp"
#include "platform/SceneLoader.hpp"
#include "platform/Screen.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/Time.hpp"
#include "platform/TouchControls.hpp"

namespace sc {

struct ServiceTable {
  SettingsStore* store = nullptr;
  Log* log = nullptr;
  Analytics* analytics = nullptr;
  AppControl* app = nullptr;
  LocalClock* localClock = nullptr;
  Random* random = nullptr;
  Config* config = nullptr;
  Time* time = nullptr;
  SceneLoader* scenes = nullptr;
  Audio* audio = nullptr;
  Screen* screen = nullptr;
  TouchControls* touch = nullptr;
  AdsService* ads = nullptr;
  AndroidBridge* android = nullptr;
  PlayerOptions* options = nullptr;  // may stay null: the engine then keeps the options' defaults
};

/// The process-wide service table.
inline ServiceTable& services() {
  // Built on the first call, so even code running during static initialisation finds a constructed
  // table with null entries.
  static ServiceTable table;
  return table;
}

inline SettingsStore& store() { return *services().store; }
inline Log& log() { return *services().log; }
inline Analytics& analytics() { return *services().analytics; }
inline AppControl& app() { return *services().app; }
inline LocalClock& localClock() { return *services().localClock; }
inline Random& random() { return *services().random; }
inline Config& config() { return *services().config; }
inline Time& time() { return *services().time; }
inline SceneLoader& scenes() { return *services().scenes; }
inline Audio& audio() { return *services().audio; }
inline Screen& screen() { return *services().screen; }
inline TouchControls& touch() { return *services().touch; }
inline AdsService& ads() { return *services().ads; }
inline AndroidBridge& android() { return *services().android; }

}  // namespace sc

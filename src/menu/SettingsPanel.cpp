#include "menu/SettingsPanel.hpp"

#include <array>

#include "platform/Audio.hpp"
#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Screen.hpp"
#include "platform/Services.hpp"
#include "platform/TextLabel.hpp"

namespace {

enum class Shown { Level, Switch, Percent };

// Every setting: its stored key, range, step, value when never written, and how it reads.
struct Setting {
  const char* key;
  int32_t lo, hi, step, fallback;
  Shown shown;
};

constexpr std::array<Setting, 7> kSettings{{
    {"MusicVolume", 0, 10, 1, 10, Shown::Level},
    {"EffectsVolume", 0, 10, 1, 10, Shown::Level},
    {"FullScreen", 0, 1, 1, 0, Shown::Switch},
    {"PictureQuality", 50, 100, 10, 100, Shown::Percent},  // the 3D view's share of the window, %
    {"ShowMap", 0, 1, 1, 1, Shown::Switch},
    {"MapNorthUp", 0, 1, 1, 0, Shown::Switch},  // 0: the map turns with the cart
    {"InvertSteering", 0, 1, 1, 0, Shown::Switch},
}};

const Setting* find(const std::string& key) {
  for (const Setting& s : kSettings)
    if (key == s.key) return &s;
  sc::warn("no setting " + key);
  return nullptr;
}

std::string reading(const Setting& s, int32_t v) {
  switch (s.shown) {
    case Shown::Switch:
      return v ? "ON" : "OFF";
    case Shown::Percent:
      return std::to_string(v) + " %";
    case Shown::Level:
      break;
  }
  return std::to_string(v);
}

}  // namespace

int32_t SettingsPanel::value(const std::string& key) {
  const Setting* s = find(key);
  if (!s) return 0;
  if (!sc::store().hasKey(s->key)) return s->fallback;
  return sc::storedOr(s->key, s->lo, s->hi, s->fallback);
}

bool SettingsPanel::switchedOn(const std::string& key) {
  const Setting* s = find(key);
  if (!s || !sc::services().store) return s && s->fallback == s->hi;
  if (!sc::store().hasKey(s->key)) return s->fallback == s->hi;
  const int32_t v = sc::store().readInt(s->key);
  return (v >= s->lo && v <= s->hi ? v : s->fallback) == s->hi;
}

namespace {
// Full screen is put in force once a run: after that F11 may change it, and the panel follows the screen.
bool fullScreenApplied = false;

int32_t current(const std::string& key) {
  if (key == "FullScreen" && fullScreenApplied) return sc::screen().fullScreen() ? 1 : 0;
  return SettingsPanel::value(key);
}
}  // namespace

void SettingsPanel::onCreate() {
  for (const Setting& s : kSettings)
    if (sc::store().hasKey(s.key) && (std::string_view(s.key) != "FullScreen" || !fullScreenApplied))
      apply(s.key);
  fullScreenApplied = true;
  showValues();
}

void SettingsPanel::Open() {
  showValues();
  sc::show(SC_GIVEN(Panel));
}

void SettingsPanel::Close() { sc::hide(SC_GIVEN(Panel)); }

void SettingsPanel::OpenPage(int32_t page) {
  sc::SceneObject* shown = sc::entry(Pages, page, "Pages");
  for (sc::SceneObject* p : Pages) sc::setShown(p, p == shown);
}

void SettingsPanel::ClosePage() {
  for (sc::SceneObject* p : Pages) sc::hide(p);
}

void SettingsPanel::Raise(std::string key) { change(key, 1); }

void SettingsPanel::Lower(std::string key) { change(key, -1); }

void SettingsPanel::change(const std::string& key, int direction) {
  const Setting* s = find(key);
  if (!s) return;
  int32_t v = current(key) + direction * s->step;
  // A switch turns over; a level stops at its ends.
  if (s->shown == Shown::Switch) v = v > s->hi ? s->lo : (v < s->lo ? s->hi : v);
  v = v < s->lo ? s->lo : (v > s->hi ? s->hi : v);
  sc::store().writeInt(s->key, v);
  apply(key);
  // Raising a volume while the sound switch is off turns the sound on, so the two agree.
  if (direction > 0 && s->shown == Shown::Level && sc::audio().volume() == 0) {
    sc::audio().setVolume(1);
    sc::show(SoundOn);
    sc::hide(SoundOff);
  }
  showValues();
}

void SettingsPanel::apply(const std::string& key) {
  const std::string_view k = key;
  if (k == "MusicVolume" || k == "EffectsVolume") {
    sc::audio().setMix(static_cast<float>(value("MusicVolume")) / 10,
                       static_cast<float>(value("EffectsVolume")) / 10);
  } else if (k == "FullScreen") {
    if (sc::screen().fullScreen() != (value(key) == 1)) sc::screen().setFullScreen(value(key) == 1);
  } else if (k == "PictureQuality") {
    sc::screen().setPictureShare(static_cast<float>(value(key)) / 100);
  }
  // "ShowMap", "MapNorthUp" and "InvertSteering" are asked for by the engine (StoredOptions) when it needs them.
}

void SettingsPanel::showValues() {
  for (size_t i = 0; i < kSettings.size(); ++i)
    if (sc::TextLabel* t = sc::entry(ValueTexts, static_cast<int64_t>(i), "ValueTexts"))
      t->text = reading(kSettings[i], current(kSettings[i].key));
}

SC_REGISTER(SettingsPanel) {
  SC_FIELD(Panel);
  SC_FIELD(ValueTexts);
  SC_FIELD(SoundOn);
  SC_FIELD(SoundOff);
  SC_FIELD(Pages);
  SC_METHOD(Open);
  SC_METHOD(Close);
  SC_METHOD(Raise);
  SC_METHOD(Lower);
  SC_METHOD(OpenPage);
  SC_METHOD(ClosePage);
}

#pragma once
// The player's settings, on a panel of the menu and of the level scene:
// music and effects volumes, full screen, picture quality, the map and
// which way it turns, and inverted controller steering. Each lives under a stored key of its own,
// is applied as soon as it changes and again whenever a scene starts.

#include <string>
#include <vector>

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
class TextLabel;
}  // namespace sc

class SettingsPanel : public sc::Component {
  SC_COMPONENT(SettingsPanel)
 public:
  sc::SceneObject* Panel = nullptr;        // the settings panel
  std::vector<sc::TextLabel*> ValueTexts;  // one a setting, in the order of `kSettings` (SettingsPanel.cpp)
  sc::SceneObject* SoundOn =
      nullptr;  // the scene's sound switch while on (shown again when a volume is raised)
  sc::SceneObject* SoundOff = nullptr;  // and while muted
  std::vector<sc::SceneObject*> Pages;  // pages opened from the panel: 0 the controls, 1 the credits

  /// Applies every stored setting (the scene starts with the player's choices).
  void onCreate() override;

  /// Shows the panel with the current values.
  void Open();
  /// Hides the panel.
  void Close();
  /// Raises setting `key` one step (a switch turns over).
  void Raise(std::string key);
  /// Lowers setting `key` one step (a switch turns over).
  void Lower(std::string key);

  /// Shows page `page` of `Pages` over the panel.
  void OpenPage(int32_t page);
  /// Hides every page.
  void ClosePage();

  /// The stored value of setting `key`, or its default when never written or out of range.
  static int32_t value(const std::string& key);
  /// Whether switch `key` is on: its stored value when in range, else its default, asked
  /// quietly (the map asks every frame); its default without a store.
  static bool switchedOn(const std::string& key);

 private:
  void change(const std::string& key, int direction);
  void apply(const std::string& key);
  void showValues();
};

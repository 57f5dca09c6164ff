#pragma once
// The buttons a finger could press now: clickable (enabled, interactable,
// shown) and not covered by anything drawn over them, as the window's
// pointer would find them at the button's centre. Buttons are told apart by
// the operation they are bound to, as a player tells them by their label.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/render/SceneIndex.hpp"

namespace sc {

class Scene;
class PushButton;
struct Binding;

class ButtonFinder {
 public:
  /// A reachable button and its binding to the operation asked for.
  struct Found {
    PushButton* button = nullptr;
    const Binding* binding = nullptr;
  };

  /// Looks at `scene` as the screen shows it now (a 1280x720 window).
  void look(const Scene& scene);
  /// The reachable buttons bound to operation `operation`, in scene order.
  std::vector<Found> boundTo(std::string_view operation) const;
  /// Every reachable button, in scene order.
  const std::vector<PushButton*>& reachable() const { return reachable_; }
  /// Forgets what was seen; call it before the scene looked at goes away.
  void clear() {
    reachable_.clear();
    buttons_.clear();
    seen_ = 0;
    scene_ = nullptr;
    index_.sync(nullptr);
  }

 private:
  SceneIndex index_;  // kept while the scene lasts: it holds pointers into it
  std::vector<PushButton*> reachable_;
  // The scene's buttons in scene order, from its first `seen_` components.
  const Scene* scene_ = nullptr;
  std::vector<PushButton*> buttons_;
  size_t seen_ = 0;
};

}  // namespace sc

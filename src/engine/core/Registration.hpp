#pragma once
// Undoes something when it goes: a system or a frame-end listener added to
// the runtime, a hook set for as long as a part runs.

#include <functional>
#include <utility>

namespace sc {

class [[nodiscard]] Registration {
 public:
  Registration() = default;
  /// Runs `undo` once, when this goes or is reset.
  explicit Registration(std::function<void()> undo) : undo_(std::move(undo)) {}
  Registration(Registration&& o) noexcept : undo_(std::exchange(o.undo_, nullptr)) {}
  Registration& operator=(Registration&& o) noexcept {
    if (this != &o) {
      reset();
      undo_ = std::exchange(o.undo_, nullptr);
    }
    return *this;
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
  ~Registration() { reset(); }

  /// Undoes it now (nothing the second time).
  void reset() {
    if (auto undo = std::exchange(undo_, nullptr)) undo();
  }

 private:
  std::function<void()> undo_;
};

}  // namespace sc

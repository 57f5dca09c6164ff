#pragma once
// Waiting routines: C++20 coroutines owned by a component.
//
//   sc::Routine LevelManager::ShowNotice(sc::SceneObject* o) {
//     o->show();
//     co_await sc::wait::seconds(5);
//     o->hide();
//   }
//   ... startRoutine(ShowNotice(EnoughCoin));
//
// A routine resumes at the scheduler's flush point of a frame (see
// docs/ARCHITECTURE.md) and ends with its component.

#include <coroutine>
#include <functional>
#include <utility>

namespace sc {

/// What a suspended routine waits for.
struct WaitFor {
  enum Kind { Nothing, Seconds, NextFrame, EndOfFrame, Until } kind = Nothing;
  float seconds = 0;                // Seconds: game seconds to wait
  std::function<bool()> condition;  // Until: resumes once it returns true
};

class Routine {
 public:
  struct promise_type {
    WaitFor waiting;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  /// Engine use: the coroutine handle (null once released).
  Handle handle() const { return h_; }
  /// Engine use: gives up ownership of the handle.
  Handle release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_{};
};

namespace wait {

// Kept trivially destructible: g++ 12 may destroy the temporary of a
// co_await expression twice, which must then be harmless. The condition
// travels on the heap and the promise takes it over when the routine waits.
struct Awaiter {
  WaitFor::Kind kind;
  float seconds = 0;
  std::function<bool()>* condition = nullptr;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    WaitFor& w = h.promise().waiting;
    w.kind = kind;
    w.seconds = seconds;
    w.condition = {};
    if (condition) {
      w.condition = std::move(*condition);
      delete condition;
      condition = nullptr;
    }
  }
  void await_resume() const noexcept {}
};

/// Waits `s` seconds of game time (stops while the time scale is 0).
inline Awaiter seconds(float s) { return Awaiter{WaitFor::Seconds, s, nullptr}; }
/// Waits until the next frame's flush point.
inline Awaiter nextFrame() { return Awaiter{WaitFor::NextFrame, 0, nullptr}; }
/// Waits until the end of the current frame, after drawing.
inline Awaiter endOfFrame() { return Awaiter{WaitFor::EndOfFrame, 0, nullptr}; }
/// Waits until `cond` returns true; checked once per frame.
inline Awaiter until(std::function<bool()> cond) {
  return Awaiter{WaitFor::Until, 0, new std::function<bool()>(std::move(cond))};
}

}  // namespace wait
}  // namespace sc

#pragma once
// Weak references to scene objects and components. A reference that outlives
// its target (a static field pointing into a scene that was left) reads as none.

#include <memory>

namespace sc {

/// Base of everything a Ref can point at; owns the token that dies with it.
class Tracked {
 public:
  Tracked() : token_(std::make_shared<Tracked*>(this)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { *token_ = nullptr; }
  /// The shared liveness token; null inside once this object is destroyed.
  const std::shared_ptr<Tracked*>& liveToken() const { return token_; }

 private:
  std::shared_ptr<Tracked*> token_;
};

/// A reference that becomes none when its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { *this = target; }
  Ref& operator=(T* target) {
    ptr_ = target;
    token_ = target ? std::weak_ptr<Tracked*>(target->liveToken()) : std::weak_ptr<Tracked*>();
    return *this;
  }
  /// The target, or null when unset or destroyed.
  T* get() const {
    if (!ptr_) return nullptr;
    auto t = token_.lock();
    return (t && *t) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<Tracked*> token_;
};

}  // namespace sc

#pragma once
// Indexes that come from stored data, a scene or a caller are checked here
// before use. Out of range, or an empty entry, the caller gets none and a
// warning line names what was looked up and the value, so the step that
// needed it is skipped and the game goes on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"

namespace sc {

/// Writes warning `text` to the platform log (nothing when there is none).
inline void warn(const std::string& text) {
  if (services().log) log().warning(text);
}

/// Writes the warning for a bad index: `what` (a key or field name) and `value`.
inline void warnBadIndex(std::string_view what, int64_t value, size_t size) {
  warn(std::string(what) + " = " + std::to_string(value) + " is not an entry of " + std::to_string(size));
}

/// Whether `index` names an entry of a sequence of `size` entries.
inline bool inRange(int64_t index, size_t size) { return index >= 0 && static_cast<uint64_t>(index) < size; }

/// Entry `index` of `items`; null, with a warning naming `what`, when out of range or empty.
template <class T>
T* entry(const std::vector<T*>& items, int64_t index, std::string_view what) {
  if (!inRange(index, items.size())) {
    warnBadIndex(what, index, items.size());
    return nullptr;
  }
  T* item = items[static_cast<size_t>(index)];
  if (!item) warn(std::string(what) + " = " + std::to_string(index) + " names an empty entry");
  return item;
}

/// Entry `index` of a list of values (texts, numbers); null, with a warning naming `what`, when out of range.
template <class T>
const T* item(const std::vector<T>& items, int64_t index, std::string_view what) {
  if (inRange(index, items.size())) return &items[static_cast<size_t>(index)];
  warnBadIndex(what, index, items.size());
  return nullptr;
}

/// Runs `f` on every entry of `items`; an empty entry is skipped with a warning naming `what`.
template <class T, class F>
void eachEntry(const std::vector<T*>& items, std::string_view what, F f) {
  for (size_t i = 0; i < items.size(); ++i)
    if (T* it = entry(items, static_cast<int64_t>(i), what)) f(*it);
}

/// `value` when it lies in [lo, hi]; otherwise `fallback`, with a warning naming `what`.
inline int32_t clampedOr(int32_t value, int32_t lo, int32_t hi, int32_t fallback, std::string_view what) {
  if (value >= lo && value <= hi) return value;
  warn(std::string(what) + " = " + std::to_string(value) + " is outside " + std::to_string(lo) + "..." +
       std::to_string(hi) + ", read as " + std::to_string(fallback));
  return fallback;
}

/// Stored `key` when it lies in [lo, hi]; otherwise `fallback`, with a warning naming the key.
inline int32_t storedOr(const char* key, int32_t lo, int32_t hi, int32_t fallback) {
  return clampedOr(store().readInt(key), lo, hi, fallback, key);
}

/// `ref` when set; null, with a warning naming `owner`.`field`, when the reference is empty.
template <class T>
T* given(T* ref, std::string_view owner, std::string_view field) {
  if (!ref) warn(std::string(owner) + "." + std::string(field) + " is empty");
  return ref;
}
template <class T>
T* given(const Ref<T>& ref, std::string_view owner, std::string_view field) {
  return given(ref.get(), owner, field);
}

/// `ref` when set; null when empty, with a warning naming `owner`'s type and `field` the first
/// time for that component and field.
template <class T>
T* givenOnce(T* ref, const Component& owner, std::string_view field) {
  if (!ref && owner.firstWarning(field))
    warn(std::string(owner.typeName()) + "." + std::string(field) + " is empty");
  return ref;
}
template <class T>
T* givenOnce(const Ref<T>& ref, const Component& owner, std::string_view field) {
  return givenOnce(ref.get(), owner, field);
}

/// Shows or hides `object`; none (already warned about by the lookup) is skipped.
inline void setShown(SceneObject* object, bool on) {
  if (object) object->setShown(on);
}
inline void show(SceneObject* object) { setShown(object, true); }
inline void hide(SceneObject* object) { setShown(object, false); }

/// `a + b` held within the 32-bit limits (coin arithmetic never wraps).
inline int32_t saturatingAdd(int32_t a, int64_t b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

}  // namespace sc

/// A component's reference field, or null with a warning naming the component and the field
/// (once per component and field).
#define SC_GIVEN(field) ::sc::givenOnce(field, *this, #field)

#pragma once
// The bridge to Android classes: objects by class name, static fields,
// methods and static methods.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sc {

class JavaObject;
using JavaRef = std::shared_ptr<JavaObject>;
/// A value crossing the bridge.
using JavaValue = std::variant<std::monostate, int32_t, bool, std::string, JavaRef>;

/// An object on the Android side.
class JavaObject {
 public:
  virtual ~JavaObject() = default;
  /// Its class name, e.g. "android.content.Intent".
  virtual std::string className() const = 0;
  /// Calls method `name` with `args`.
  virtual JavaValue call(std::string_view name, const std::vector<JavaValue>& args) = 0;
};

/// The host player activity class; its static field "currentActivity" is the running activity.
inline constexpr const char* kHostActivityClass = "com.santacart.engine.GameActivity";

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  /// False off Android: then every call does nothing and returns none.
  virtual bool available() const = 0;
  /// New object of class `className` with constructor `args`.
  virtual JavaRef create(std::string_view className, const std::vector<JavaValue>& args = {}) = 0;
  /// Static field `field` of class `className`.
  virtual JavaValue getStatic(std::string_view className, std::string_view field) = 0;
  /// Calls static method `method` of class `className`.
  virtual JavaValue callStatic(std::string_view className, std::string_view method,
                               const std::vector<JavaValue>& args = {}) = 0;
};

}  // namespace sc

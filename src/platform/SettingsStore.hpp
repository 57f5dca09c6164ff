#pragma once
#include <cstdint>
#include <string_view>

namespace sc {

/// Persistent integer settings under case-sensitive text keys. Reads see
/// every write at once; a key never written reads 0.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  /// Value of `key`, 0 when never written.
  virtual int32_t readInt(std::string_view key) = 0;
  /// Writes `value` under `key`.
  virtual void writeInt(std::string_view key, int32_t value) = 0;
  /// Whether `key` was ever written.
  virtual bool hasKey(std::string_view key) = 0;
};

}  // namespace sc

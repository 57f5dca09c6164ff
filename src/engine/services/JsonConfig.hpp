#pragma once
// Build settings from one JSON file: an object whose values are all texts,
// for example {"storeAppPage": "market://details?id=", "adsGameId": "3945678"}.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/AppServices.hpp"

namespace sc {

class JsonConfig : public Config {
 public:
  using Values = std::map<std::string, std::string, std::less<>>;

  explicit JsonConfig(Values values) : values_(std::move(values)) {}

  /// Reads the file at `path`; null with `error` naming the file and the fault.
  static std::unique_ptr<JsonConfig> load(const std::string& path, std::string& error);
  /// Parses `content`; `origin` names the source in error messages.
  static std::unique_ptr<JsonConfig> parse(std::string_view content, std::string_view origin,
                                           std::string& error);

  std::string text(std::string_view key) const override;
  /// Whether `key` is set (possibly to an empty text).
  bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
  /// Every setting, by key.
  const Values& values() const { return values_; }

 private:
  Values values_;
};

}  // namespace sc

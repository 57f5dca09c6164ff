#pragma once
// Application control for tests: every answer is a public field, and
// opened addresses and quit requests are only recorded.

#include <string>
#include <string_view>
#include <vector>

#include "platform/AppServices.hpp"

namespace sc {

class FixedApp : public AppControl {
 public:
  void openAddress(std::string_view address) override { opened.emplace_back(address); }
  bool canOpen(std::string_view address) const override {
    for (const std::string& prefix : leadsNowhere)
      if (address.substr(0, prefix.size()) == prefix) return false;
    return !address.empty();
  }
  void quit(int code = 0) override { quitCodes.push_back(code); }
  PlatformKind platform() const override { return kind; }
  std::string dataFolder() const override { return folder; }
  std::string packageId() const override { return package; }
  bool networkReachable() const override { return online; }

  PlatformKind kind = PlatformKind::Android;
  std::string folder = "/tmp/santa-cart-test";
  std::string package = "com.santacart.game";
  bool online = true;
  std::vector<std::string> opened;        // every address given, unfiltered
  std::vector<std::string> leadsNowhere;  // canOpen() is false for addresses starting so
  std::vector<int> quitCodes;             // one entry per quit() call
};

}  // namespace sc

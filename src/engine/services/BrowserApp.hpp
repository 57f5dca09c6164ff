#pragma once
// The browser's back end of the app service: a tab starts no programs, so an
// address opens in a tab of its own, and the network is what the browser says.

#include <string>

#include "engine/services/AppService.hpp"

namespace sc {

class BrowserApp : public AppService {
 public:
  /// With `openTabs` false accepted addresses are only reported, never opened.
  BrowserApp(Log& log, const std::string& dataFolder, bool openTabs, std::string packageId,
             PlatformKind platform);

 protected:
  /// Opens `address` in a new tab and tells the player "Opened in a new tab".
  void openOutside(const std::string& address) override;
  /// Whether the browser believes itself online.
  bool systemReachable() const override;
};

}  // namespace sc

#pragma once
// Application control as every platform has it: which addresses may be opened
// and what stands for a store address off a phone, quit requests, and the
// device questions (platform, data folder, package id, network). How an address
// is opened and how the network is asked differ: each platform's back end
// (DesktopApp, BrowserApp) does those, and makeAppService() gives the one this
// program was built with.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AppServices.hpp"

namespace sc {

class AppService : public AppControl {
 public:
  static constexpr const char* kDefaultPackageId = "com.santacart.game";

  /// `dataFolder` is made absolute without a trailing slash. With `opensOutside` false
  /// accepted addresses are only reported, never handed on.
  AppService(Log& log, const std::string& dataFolder, bool opensOutside, std::string packageId,
             PlatformKind platform);
  AppService(const AppService&) = delete;
  AppService& operator=(const AppService&) = delete;

  /// Accepts only http, https and market addresses (see acceptable()) and hands what stands
  /// for one here (desktopAddress()) to the back end; the player is told what came of it.
  void openAddress(std::string_view address) final;
  /// Acceptable, and what opens for it here (desktopAddress()) is no placeholder().
  bool canOpen(std::string_view address) const final;
  /// Tells the player what came of addresses handed on earlier; called every frame.
  virtual void poll() {}
  /// Records the request; the first code given is kept.
  void quit(int code = 0) final;
  PlatformKind platform() const final { return platform_; }
  std::string dataFolder() const final { return dataFolder_; }
  std::string packageId() const final { return packageId_; }
  /// The override when set, otherwise what the back end finds (systemReachable()).
  bool networkReachable() const final;

  /// Whether quit() was called.
  bool quitRequested() const { return quitRequested_; }
  /// The code of the first quit() call (0 before any).
  int quitCode() const { return quitCode_; }
  /// Forces networkReachable() to `reachable`; nullopt asks the system again.
  void setNetworkOverride(std::optional<bool> reachable) { networkOverride_ = reachable; }
  /// Changes the platform the game believes it runs on.
  void setPlatform(PlatformKind platform) { platform_ = platform; }
  /// The https page that stands for a store address off a phone: "market://details?id=X"
  /// opens `prefix` + X (for example "https://store.example.com/apps/details?id="); empty: none.
  void setStoreWebPage(std::string prefix) { storeWebPage_ = std::move(prefix); }
  /// What the back end is given for `address`: the store's web page for a store address when
  /// one is set, otherwise the address itself.
  std::string desktopAddress(std::string_view address) const;
  /// Every accepted address, in order.
  const std::vector<std::string>& openedAddresses() const { return opened_; }

  /// Whether `address` is an http://, https:// or market:// address (scheme in
  /// any case) with something after "//" and only printable ASCII, no spaces.
  static bool acceptable(std::string_view address);
  /// Whether `address` only stands in for a real one: a web address on a domain kept for
  /// examples (example.com, .org, .net, .example, .invalid, .test), or a store address
  /// naming no app.
  static bool placeholder(std::string_view address);

 protected:
  /// Opens the accepted `target` in whatever shows web pages here.
  virtual void openOutside(const std::string& target) = 0;
  /// Whether the system finds a way out to the network.
  virtual bool systemReachable() const = 0;

  Log& log_;

 private:
  std::string dataFolder_;
  bool opensOutside_;
  std::string packageId_;
  PlatformKind platform_;
  std::string storeWebPage_;
  std::optional<bool> networkOverride_;
  bool quitRequested_ = false;
  int quitCode_ = 0;
  std::vector<std::string> opened_;
};

/// The app service of the platform this program is built for; with `openOutside` false
/// accepted addresses are only reported, never opened.
std::unique_ptr<AppService> makeAppService(Log& log, const std::string& dataFolder, bool openOutside,
                                           std::string packageId, PlatformKind platform);

}  // namespace sc

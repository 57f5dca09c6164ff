#pragma once
// Application control on a desktop: opens web and store addresses with the
// system's opener, records quit requests for the main loop, and answers the
// device questions (platform, data folder, package id, network).

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AppServices.hpp"

namespace sc {

class DesktopApp : public AppControl {
 public:
  static constexpr const char* kDefaultPackageId = "com.santacart.game";

  /// `dataFolder` is made absolute without a trailing slash. With `spawnOpener`
  /// false accepted addresses are only reported, never handed to a program.
  DesktopApp(Log& log, const std::string& dataFolder, bool spawnOpener,
             std::string packageId = kDefaultPackageId, PlatformKind platform = PlatformKind::Android);
  ~DesktopApp() override;
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  /// Accepts only http, https and market addresses; see acceptable(). A window's player is
  /// told what came of it: "Opened in your web browser" or "No web browser could be started".
  void openAddress(std::string_view address) override;
  /// Acceptable, and what the desktop opens for it (desktopAddress()) is no placeholder().
  bool canOpen(std::string_view address) const override;
  /// Tells the player what came of the openers started: one that ended well, or still runs
  /// after a moment (a browser it became), opened the page; one that failed did not.
  void poll();
  /// Records the request; the first code given is kept.
  void quit(int code = 0) override;
  PlatformKind platform() const override { return platform_; }
  std::string dataFolder() const override { return dataFolder_; }
  std::string packageId() const override { return packageId_; }
  /// The override when set, otherwise whether a non-loopback interface is up with a routable address.
  bool networkReachable() const override;

  /// Whether quit() was called.
  bool quitRequested() const { return quitRequested_; }
  /// The code of the first quit() call (0 before any).
  int quitCode() const { return quitCode_; }
  /// Forces networkReachable() to `reachable`; nullopt asks the system again.
  void setNetworkOverride(std::optional<bool> reachable) { networkOverride_ = reachable; }
  /// Changes the platform the game believes it runs on.
  void setPlatform(PlatformKind platform) { platform_ = platform; }
  /// The https page that stands for a store address on the desktop: "market://details?id=X"
  /// opens `prefix` + X (for example "https://store.example.com/apps/details?id="); empty: none.
  void setStoreWebPage(std::string prefix) { storeWebPage_ = std::move(prefix); }
  /// What the opener is given for `address`: the store's web page for a store address when
  /// one is set, otherwise the address itself.
  std::string desktopAddress(std::string_view address) const;
  /// Program started with the address as its only argument (found on PATH).
  void setOpenerProgram(std::string program) { opener_ = std::move(program); }
  /// Every accepted address, in order.
  const std::vector<std::string>& openedAddresses() const { return opened_; }
  /// Blocks until every started opener has ended; returns how many ended with
  /// status 0 since the last call.
  int waitForOpeners();

  /// Whether `address` is an http://, https:// or market:// address (scheme in
  /// any case) with something after "//" and only printable ASCII, no spaces.
  static bool acceptable(std::string_view address);
  /// Whether `address` only stands in for a real one: a web address on a domain kept for
  /// examples (example.com, .org, .net, .example, .invalid, .test), or a store address
  /// naming no app.
  static bool placeholder(std::string_view address);

 private:
  void spawn(const std::string& address);
  std::string storeWebPage_;
  void reapFinished();

  Log& log_;
  std::string dataFolder_;
  bool spawnOpener_;
  std::string packageId_;
  PlatformKind platform_;
  std::string opener_ = "xdg-open";
  std::optional<bool> networkOverride_;
  bool quitRequested_ = false;
  int quitCode_ = 0;
  std::vector<std::string> opened_;
  struct Opener {
    pid_t pid;
    std::chrono::steady_clock::time_point started;
    bool told = false;  // the player has heard that it opened
  };
  std::vector<Opener> children_;
  int reapedOk_ = 0;  // openers reaped early that ended with status 0
};

}  // namespace sc

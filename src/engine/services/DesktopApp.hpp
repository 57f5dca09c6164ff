#pragma once
// The desktop's back end of the app service: opens web and store addresses
// with the system's opener program and tells the player what came of it, and
// asks the network interfaces whether the network is reachable.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/services/AppService.hpp"

namespace sc {

class DesktopApp : public AppService {
 public:
  /// With `spawnOpener` false accepted addresses are only reported, never handed to a program.
  DesktopApp(Log& log, const std::string& dataFolder, bool spawnOpener,
             std::string packageId = kDefaultPackageId, PlatformKind platform = PlatformKind::Android);
  ~DesktopApp() override;

  /// Tells the player what came of the openers started: one that ended well, or still runs
  /// after a moment (a browser it became), opened the page ("Opened in your web browser");
  /// one that failed did not ("No web browser could be started").
  void poll() override { reapFinished(); }
  /// Program started with the address as its only argument (found on PATH).
  void setOpenerProgram(std::string program) { opener_ = std::move(program); }
  /// Blocks until every started opener has ended; returns how many ended with
  /// status 0 since the last call.
  int waitForOpeners();

 protected:
  void openOutside(const std::string& address) override;
  /// Whether a non-loopback interface is up with a routable address.
  bool systemReachable() const override;

 private:
  void reapFinished();

  std::string opener_ = "xdg-open";
  struct Opener {
    pid_t pid;
    std::chrono::steady_clock::time_point started;
    bool told = false;  // the player has heard that it opened
  };
  std::vector<Opener> children_;
  int reapedOk_ = 0;  // openers reaped early that ended with status 0
};

}  // namespace sc

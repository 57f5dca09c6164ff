/*
 * Opens addresses by starting a separate opener program and learns the outcome later, without
 * blocking the game. openOutside() spawns the child and queues it in children_; each poll() runs
 * reapFinished(), which collects ended children and tells the player the result. waitForOpeners()
 * is the blocking counterpart and shares reapedOk_ with it, so openers collected earlier still
 * count. The network check is independent of this and walks the system's interface list.
 */
#include "engine/services/DesktopApp.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/PlayerNotice.hpp"

extern char** environ;

namespace sc {

namespace {

// Loopback and link-local addresses do not reach beyond this machine's link.
bool routable(const sockaddr* addr) {
  if (!addr) return false;
  if (addr->sa_family == AF_INET) {
    const uint32_t a = ntohl(reinterpret_cast<const sockaddr_in*>(addr)->sin_addr.s_addr);
    return (a >> 24) != 127 && (a >> 16) != 0xa9fe && a != 0;
  }
  if (addr->sa_family == AF_INET6) {
    const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr;
    return !IN6_IS_ADDR_LOOPBACK(&a) && !IN6_IS_ADDR_LINKLOCAL(&a) && !IN6_IS_ADDR_UNSPECIFIED(&a);
  }
  return false;
}

}  // namespace

std::unique_ptr<AppService> makeAppService(Log& log, const std::string& dataFolder, bool openOutside,
                                           std::string packageId, PlatformKind platform) {
  return std::make_unique<DesktopApp>(log, dataFolder, openOutside, std::move(packageId), platform);
}

DesktopApp::DesktopApp(Log& log, const std::string& dataFolder, bool spawnOpener, std::string packageId,
                       PlatformKind platform)
    : AppService(log, dataFolder, spawnOpener, std::move(packageId), platform) {}

DesktopApp::~DesktopApp() { reapFinished(); }

void DesktopApp::openOutside(const std::string& address) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener's chatter goes to stderr so that stdout stays ours.
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  // argv needs writable char pointers, hence the local copies. No shell is involved, so characters
  // such as & in the address reach the opener unchanged.
  std::string program = opener_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not in errno. A child that fails only after the
  // spawn is noticed later in reapFinished().
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    log_.warning("could not start " + program + " for " + address + ": " + std::strerror(rc));
    tellPlayer("No web browser could be started");
    return;
  }
  children_.push_back({pid, std::chrono::steady_clock::now()});
}

namespace {
// An opener still running after this long has become (or started) the browser.
constexpr std::chrono::milliseconds kOpenerSettles{1500};
}  // namespace

void DesktopApp::reapFinished() {
  // WNOHANG makes waitpid return 0 for a child still running, which stays in the list unless a
  // later test drops it.
  std::erase_if(children_, [this](Opener& o) {
    int status = 0;
    const pid_t r = waitpid(o.pid, &status, WNOHANG);
    if (r == o.pid) {
      const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (ok) ++reapedOk_;
      if (!o.told) tellPlayer(ok ? "Opened in your web browser" : "No web browser could be started");
      return true;
    }
    // The entry stays after this notice so that the process is still reaped when it ends; told
    // then keeps a second message from appearing.
    if (!o.told && std::chrono::steady_clock::now() - o.started >= kOpenerSettles) {
      o.told = true;
      tellPlayer("Opened in your web browser");
    }
    // ECHILD means there is no such child left to wait for, so keeping the entry would poll it
    // forever.
    return r < 0 && errno == ECHILD;
  });
}

int DesktopApp::waitForOpeners() {
  // Openers that already ended were reaped on the way; they count too.
  int succeeded = reapedOk_;
  // Reset so that the next call counts afresh: two reaped earlier plus one ending well below gives
  // 3 now, and 0 next time if nothing new starts.
  reapedOk_ = 0;
  for (const Opener& o : children_) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(o.pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r == o.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
  }
  children_.clear();
  return succeeded;
}

bool DesktopApp::systemReachable() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* it = list; it && !found; it = it->ifa_next) {
    const unsigned flags = it->ifa_flags;
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && routable(it->ifa_addr);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace sc

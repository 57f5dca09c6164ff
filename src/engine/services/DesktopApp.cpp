#include "engine/services/DesktopApp.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/EventSink.hpp"
#include "engine/core/PlayerNotice.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserPage.hpp"
#endif

extern char** environ;

namespace sc {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The address as it may appear in one log line: bytes outside printable
// ASCII are shown as \xNN so a hostile address cannot forge log lines.
std::string printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && u != '\\') {
      out += c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    }
  }
  return out;
}

std::string normalFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(folder.empty() ? "." : folder, ec);
  if (ec) p = folder;
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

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

DesktopApp::DesktopApp(Log& log, const std::string& dataFolder, bool spawnOpener, std::string packageId,
                       PlatformKind platform)
    : log_(log),
      dataFolder_(normalFolder(dataFolder)),
      spawnOpener_(spawnOpener),
      packageId_(std::move(packageId)),
      platform_(platform) {}

DesktopApp::~DesktopApp() { reapFinished(); }

bool DesktopApp::acceptable(std::string_view address) {
  std::string_view rest;
  for (std::string_view scheme : {"http://", "https://", "market://"}) {
    if (startsWithNoCase(address, scheme)) {
      rest = address.substr(scheme.size());
      break;
    }
  }
  if (rest.empty()) return false;
  for (char c : address) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;  // controls, space, DEL, anything not ASCII
  }
  return true;
}

bool DesktopApp::placeholder(std::string_view address) {
  constexpr std::string_view kStoreApp = "market://details?id=";
  if (startsWithNoCase(address, kStoreApp)) return address.size() == kStoreApp.size();
  size_t at = address.find("://");
  if (at == std::string_view::npos) return false;
  std::string host(address.substr(at + 3, address.find_first_of("/?#:", at + 3) - (at + 3)));
  for (char& c : host)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  while (!host.empty() && host.back() == '.') host.pop_back();
  auto endsWith = [&host](std::string_view tail) {
    return host == tail.substr(1) ||
           (host.size() >= tail.size() && host.compare(host.size() - tail.size(), tail.size(), tail) == 0);
  };
  for (std::string_view tail :
       {".example.com", ".example.org", ".example.net", ".example", ".invalid", ".test"})
    if (endsWith(tail)) return true;
  return false;
}

bool DesktopApp::canOpen(std::string_view address) const {
  if (!acceptable(address) || placeholder(address)) return false;
  const std::string target = desktopAddress(address);
  return acceptable(target) && !placeholder(target);
}

void DesktopApp::openAddress(std::string_view address) {
  reapFinished();
  if (!acceptable(address)) {
    log_.warning("refused to open address: " + printable(address));
    return;
  }
  std::string accepted(address);
  opened_.push_back(accepted);
  nlohmann::json event = nlohmann::json::object({{"url", accepted}});
  // Off a phone a market:// address opens nothing: the store's web page for the same app stands in.
  std::string target = desktopAddress(accepted);
  if (target != accepted) {
    log_.line("store address " + accepted + " opens the store's web page " + target);
    event["opens"] = target;
  }
  emitEvent(event);
  if (spawnOpener_) spawn(target);
}

std::string DesktopApp::desktopAddress(std::string_view address) const {
  constexpr std::string_view kStoreApp = "market://details?id=";
  if (storeWebPage_.empty() || !startsWithNoCase(address, kStoreApp)) return std::string(address);
  std::string web = storeWebPage_ + std::string(address.substr(kStoreApp.size()));
  return acceptable(web) ? web : std::string(address);
}

void DesktopApp::spawn(const std::string& address) {
#ifdef __EMSCRIPTEN__
  // A browser tab starts no programs: the address opens in a tab of its own.
  web::openInNewTab(address);
  tellPlayer("Opened in a new tab");
  return;
#endif
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener's chatter goes to stderr so that stdout stays ours.
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  std::string program = opener_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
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
  std::erase_if(children_, [this](Opener& o) {
    int status = 0;
    const pid_t r = waitpid(o.pid, &status, WNOHANG);
    if (r == o.pid) {
      const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (ok) ++reapedOk_;
      if (!o.told) tellPlayer(ok ? "Opened in your web browser" : "No web browser could be started");
      return true;
    }
    if (!o.told && std::chrono::steady_clock::now() - o.started >= kOpenerSettles) {
      o.told = true;
      tellPlayer("Opened in your web browser");
    }
    return r < 0 && errno == ECHILD;
  });
}

void DesktopApp::poll() { reapFinished(); }

int DesktopApp::waitForOpeners() {
  // Openers that already ended were reaped on the way; they count too.
  int succeeded = reapedOk_;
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

void DesktopApp::quit(int code) {
  if (!quitRequested_) {
    quitRequested_ = true;
    quitCode_ = code;
  }
  emitEvent(nlohmann::json::object({{"quit", code}}));
}

bool DesktopApp::networkReachable() const {
  if (networkOverride_) return *networkOverride_;
#ifdef __EMSCRIPTEN__
  return web::browserOnline();
#endif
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

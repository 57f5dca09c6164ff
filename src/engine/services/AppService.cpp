/*
 * Decides which addresses may be opened, reports the accepted ones as events and keeps the first
 * quit code. openAddress filters the address, records it, swaps a store address for its web page
 * where one is set, and emits the event before the back end gets the target. canOpen runs the same
 * filter and swap without side effects, and also turns down placeholders.
 */
#include "engine/services/AppService.hpp"

#include <cstdio>
#include <filesystem>

#include "engine/core/EventSink.hpp"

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
    // The backslash is escaped too, as \x5c, so a literal "\x0a" in the address cannot be mistaken
    // for an escaped newline.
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
  // When no absolute path can be formed, the folder is used as given. Normalising works on the
  // text alone, and the trimming loop stops at one character so that the root "/" survives.
  if (ec) p = folder;
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

AppService::AppService(Log& log, const std::string& dataFolder, bool opensOutside, std::string packageId,
                       PlatformKind platform)
    : log_(log),
      dataFolder_(normalFolder(dataFolder)),
      opensOutside_(opensOutside),
      packageId_(std::move(packageId)),
      platform_(platform) {}

bool AppService::acceptable(std::string_view address) {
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

bool AppService::placeholder(std::string_view address) {
  constexpr std::string_view kStoreApp = "market://details?id=";
  // Store addresses are settled before the host test, since "details" would otherwise be read as a
  // host. Equal length means that no app id follows.
  if (startsWithNoCase(address, kStoreApp)) return address.size() == kStoreApp.size();
  size_t at = address.find("://");
  if (at == std::string_view::npos) return false;
  std::string host(address.substr(at + 3, address.find_first_of("/?#:", at + 3) - (at + 3)));
  for (char& c : host)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  while (!host.empty() && host.back() == '.') host.pop_back();
  auto endsWith = [&host](std::string_view tail) {
    // Dropping the leading dot matches the bare domain, while the full tail matches subdomains;
    // "myexample.com" matches neither.
    return host == tail.substr(1) ||
           (host.size() >= tail.size() && host.compare(host.size() - tail.size(), tail.size(), tail) == 0);
  };
  for (std::string_view tail :
       {".example.com", ".example.org", ".example.net", ".example", ".invalid", ".test"})
    if (endsWith(tail)) return true;
  return false;
}

bool AppService::canOpen(std::string_view address) const {
  if (!acceptable(address) || placeholder(address)) return false;
  const std::string target = desktopAddress(address);
  // The swapped-in address is tested again, because a store page prefix on a placeholder domain
  // makes the result a placeholder too.
  return acceptable(target) && !placeholder(target);
}

void AppService::openAddress(std::string_view address) {
  // Outcomes of earlier addresses are reported first, ahead of this one's event.
  poll();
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
  if (opensOutside_) openOutside(target);
}

std::string AppService::desktopAddress(std::string_view address) const {
  constexpr std::string_view kStoreApp = "market://details?id=";
  if (storeWebPage_.empty() || !startsWithNoCase(address, kStoreApp)) return std::string(address);
  std::string web = storeWebPage_ + std::string(address.substr(kStoreApp.size()));
  return acceptable(web) ? web : std::string(address);
}

void AppService::quit(int code) {
  if (!quitRequested_) {
    quitRequested_ = true;
    quitCode_ = code;
  }
  // Sent on every call with that call's own code: after quit(2) and quit(0) there are two events,
  // yet the kept code is 2.
  emitEvent(nlohmann::json::object({{"quit", code}}));
}

// The test is whether an override is set, not its value, so an override of false answers false
// without asking the system.
bool AppService::networkReachable() const { return networkOverride_ ? *networkOverride_ : systemReachable(); }

}  // namespace sc

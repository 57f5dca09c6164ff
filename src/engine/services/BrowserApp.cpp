/*
 * Supplies the browser build's makeAppService() and its two platform hooks, which hand the address
 * and the online check to the web layer.
 */
#include "engine/services/BrowserApp.hpp"

#include "engine/core/PlayerNotice.hpp"
#include "engine/web/BrowserPage.hpp"

namespace sc {

std::unique_ptr<AppService> makeAppService(Log& log, const std::string& dataFolder, bool openOutside,
                                           std::string packageId, PlatformKind platform) {
  return std::make_unique<BrowserApp>(log, dataFolder, openOutside, std::move(packageId), platform);
}

BrowserApp::BrowserApp(Log& log, const std::string& dataFolder, bool openTabs, std::string packageId,
                       PlatformKind platform)
    : AppService(log, dataFolder, openTabs, std::move(packageId), platform) {}

void BrowserApp::openOutside(const std::string& address) {
  web::openInNewTab(address);
  // The notice follows at once because openInNewTab() yields no result here, so it confirms the
  // request, not a loaded page.
  tellPlayer("Opened in a new tab");
}

bool BrowserApp::systemReachable() const { return web::browserOnline(); }

}  // namespace sc

/*
 * Drives the local ads service from text commands: one form ends the showing video, the other
 * overrides a placement's readiness. Bad input throws DriverError before the service is changed;
 * success returns null. The handler holds the service by reference, so the service must outlive
 * the command.
 */
#include "engine/ads/AdsCommands.hpp"

#include "engine/ads/LocalAds.hpp"
#include "engine/driver/Driver.hpp"

namespace sc {

void registerAdsCommands(Driver& d, LocalAds& ads) {
  const std::string usage = "ads PLACEMENT ready|unready, or ads finish finished|skipped|failed";
  d.addCommand("ads", usage, [&ads, usage](const std::vector<std::string>& a) -> nlohmann::json {
    if (a.size() != 2) throw DriverError("usage: " + usage);
    // "finish" is matched first, so it is never taken as a placement name.
    if (a[0] == "finish") {
      AdResult r;
      if (a[1] == "finished")
        r = AdResult::Finished;
      else if (a[1] == "skipped")
        r = AdResult::Skipped;
      else if (a[1] == "failed")
        r = AdResult::Failed;
      else
        throw DriverError("usage: " + usage);
      if (!ads.finish(r)) throw DriverError("no video is showing");
      return nullptr;
    }
    if (a[1] != "ready" && a[1] != "unready") throw DriverError("usage: " + usage);
    if (!LocalAds::knowsPlacement(a[0]))
      throw DriverError("unknown placement '" + a[0] + "' (the game's placements: rewardedVideo, video)");
    ads.forceReady(a[0], a[1] == "ready");
    return nullptr;
  });
}

}  // namespace sc

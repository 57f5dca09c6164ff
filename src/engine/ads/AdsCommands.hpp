#pragma once

namespace sc {
class Driver;
class LocalAds;

/// Adds `ads PLACEMENT ready|unready` and `ads finish finished|skipped|failed`.
void registerAdsCommands(Driver& d, LocalAds& ads);
}  // namespace sc

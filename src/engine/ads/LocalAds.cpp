/*
 * Simulates video ads on game time alone: update() brings the time, and both readiness and the end
 * of a video follow from its distance to a stored start. At most one video is on screen, marked by
 * a non-empty showing_. Listeners are told through a copy of the list, so they may change it
 * meanwhile.
 */
#include "engine/ads/LocalAds.hpp"

#include <algorithm>

namespace sc {

void LocalAds::addListener(AdsListener* l) {
  if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void LocalAds::removeListener(AdsListener* l) { std::erase(listeners_, l); }

void LocalAds::initialize(std::string_view gameId, bool testMode) {
  // Counted before the early return, so repeated calls show in the count while the first game id
  // and test mode stay.
  ++initCount_;
  if (initialized_) return;
  initialized_ = true;
  gameId_ = std::string(gameId);
  testMode_ = testMode;
  initAt_ = now_;
}

bool LocalAds::isReady(std::string_view placement) const {
  // A forced value wins over everything below, even before initialization.
  for (auto& f : forced_)
    if (f.placement == placement) return f.ready;
  if (!initialized_ || now_ - initAt_ < kReadyDelay) return false;
  return knowsPlacement(placement);
}

void LocalAds::show(std::string_view placement) {
  if (!showing_.empty()) return;
  std::string p(placement);
  if (!isReady(p)) {
    // Copy: a listener may remove itself while being told.
    auto ls = listeners_;
    for (auto* l : ls) l->onAdError("placement '" + p + "' is not ready");
    return;
  }
  showing_ = p;
  shownAt_ = now_;
  auto ls = listeners_;
  for (auto* l : ls) l->onAdStart(p);
}

void LocalAds::update(double now) {
  now_ = now;
  if (initialized_ && !readyAnnounced_ && now_ - initAt_ >= kReadyDelay) announceReady();
  if (!showing_.empty() && now_ - shownAt_ >= kVideoSeconds) finish(AdResult::Finished);
}

void LocalAds::announceReady() {
  readyAnnounced_ = true;
  auto ls = listeners_;
  for (auto* l : ls) {
    l->onAdReady("rewardedVideo");
    l->onAdReady("video");
  }
}

bool LocalAds::finish(AdResult result) {
  if (showing_.empty()) return false;
  // Cleared before the listeners are told, so onAdFinish can already show the next video.
  std::string p = std::move(showing_);
  showing_.clear();
  auto ls = listeners_;
  for (auto* l : ls) l->onAdFinish(p, result);
  return true;
}

void LocalAds::forceReady(const std::string& placement, bool ready) {
  for (auto& f : forced_)
    if (f.placement == placement) {
      f.ready = ready;
      return;
    }
  forced_.push_back({placement, ready});
}

double LocalAds::progress() const {
  if (showing_.empty()) return 0;
  double p = (now_ - shownAt_) / kVideoSeconds;
  return p < 0 ? 0 : (p > 1 ? 1 : p);
}

}  // namespace sc

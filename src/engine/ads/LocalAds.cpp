#include "engine/ads/LocalAds.hpp"

#include <algorithm>

namespace sc {

void LocalAds::addListener(AdsListener* l) {
  if (!l || !place_.emplace(l, listeners_.size()).second) return;
  listeners_.push_back(l);
}

void LocalAds::removeListener(AdsListener* l) {
  auto it = place_.find(l);
  if (it == place_.end()) return;
  listeners_[it->second] = nullptr;
  place_.erase(it);
  // Holes are closed once they are half the list: a scene of thousands of ads scripts, each
  // ending the one before it, removed each listener in a walk over all of them.
  if (place_.size() * 2 >= listeners_.size()) return;
  std::erase(listeners_, nullptr);
  for (size_t i = 0; i < listeners_.size(); ++i) place_[listeners_[i]] = i;
}

template <class F>
void LocalAds::tellListeners(F tell) {
  // Copy: a listener may remove itself, or another, while being told; one removed is not told.
  const auto ls = listeners_;
  for (AdsListener* l : ls)
    if (l && place_.count(l)) tell(*l);
}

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
    tellListeners([&](AdsListener& l) { l.onAdError("placement '" + p + "' is not ready"); });
    return;
  }
  showing_ = p;
  shownAt_ = now_;
  tellListeners([&](AdsListener& l) { l.onAdStart(p); });
}

void LocalAds::update(double now) {
  now_ = now;
  if (initialized_ && !readyAnnounced_ && now_ - initAt_ >= kReadyDelay) announceReady();
  if (!showing_.empty() && now_ - shownAt_ >= kVideoSeconds) finish(AdResult::Finished);
}

void LocalAds::announceReady() {
  readyAnnounced_ = true;
  tellListeners([](AdsListener& l) {
    l.onAdReady("rewardedVideo");
    l.onAdReady("video");
  });
}

bool LocalAds::finish(AdResult result) {
  if (showing_.empty()) return false;
  std::string p = std::move(showing_);
  showing_.clear();
  tellListeners([&](AdsListener& l) { l.onAdFinish(p, result); });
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

#pragma once
// A local video ads service: placements become ready 1 s of game time after
// initialization; a shown rewarded video plays for 5 s of game time and
// finishes as finished, unless it is skipped or ended early.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/AdsService.hpp"

namespace sc {

class LocalAds : public AdsService {
 public:
  static constexpr double kReadyDelay = 1.0;    // game seconds after initialization
  static constexpr double kVideoSeconds = 5.0;  // game seconds a video plays

  void addListener(AdsListener* l) override;
  void removeListener(AdsListener* l) override;
  bool isInitialized() const override { return initialized_; }
  void initialize(std::string_view gameId, bool testMode) override;
  bool isReady(std::string_view placement) const override;
  /// Whether `placement` is one the service serves ("rewardedVideo", "video").
  static bool knowsPlacement(std::string_view placement) {
    return placement == "rewardedVideo" || placement == "video";
  }
  void show() override { show("video"); }
  void show(std::string_view placement) override;

  /// Advances the service to game time `now` (seconds); call once per frame.
  void update(double now);
  /// Ends the video on screen with `result`; false when none is showing.
  bool finish(AdResult result);
  /// Forces a placement's readiness (the driver's `ads PLACEMENT ready|unready`).
  void forceReady(const std::string& placement, bool ready);

  /// The video on screen: its placement and progress 0..1; empty when none.
  const std::string& showing() const { return showing_; }
  double progress() const;
  /// Times initialize() was called (to check there is no second initialization).
  int initializeCount() const { return initCount_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

 private:
  struct Forced {
    std::string placement;
    bool ready;
  };
  void announceReady();
  /// Runs `tell` on each listener, in the order they were added.
  template <class F>
  void tellListeners(F tell);

  std::vector<AdsListener*> listeners_;             // in the order added; null where one left
  std::unordered_map<AdsListener*, size_t> place_;  // each listener's index in listeners_
  bool initialized_ = false, readyAnnounced_ = false, testMode_ = false;
  int initCount_ = 0;
  std::string gameId_;
  double now_ = 0, initAt_ = 0, shownAt_ = 0;
  std::string showing_;
  std::vector<Forced> forced_;
};

}  // namespace sc

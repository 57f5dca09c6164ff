#pragma once
// The game's bridge to the video ads service: initialization, the
// interstitial hook and rewarded videos paid through the scene's controller.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/AdsService.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"

class RewardedAdsScript : public sc::Component, public sc::AdsListener {
  SC_COMPONENT(RewardedAdsScript)
 public:
  RewardedAdsScript();

  static sc::Ref<RewardedAdsScript> instance;  // the component of the current scene

  int32_t rewardToGive = 0;  // 0 menu coins, 1 level-reward bonus, other: nothing
  std::string gameId;        // ads game identifier, 7 digits
  std::string myPlacementId = "rewardedVideo";
  bool testMode = true;

  void onFirstRun() override;
  void onTeardown() override;

  /// Routine run by name at first run: initializes the service once.
  sc::Routine InitilizeAds();
  /// The interstitial hook; asks whether "video" is ready and, whatever the answer, shows nothing.
  void ShowNormalAd();
  /// Shows the rewarded placement if ready; `rewardNumber` is not used.
  void ShowRewardedVideo(int32_t rewardNumber);

  // Ads service listener.
  void onAdReady(std::string_view placement) override;
  void onAdError(std::string_view message) override;
  void onAdStart(std::string_view placement) override;
  void onAdFinish(std::string_view placement, sc::AdResult result) override;

 private:
  bool listening_ = false;
};

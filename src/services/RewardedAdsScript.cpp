/*
 * Connects the scene to the video ads service: it registers as a listener, starts the service and
 * turns a finished video into a reward. ShowRewardedVideo only starts the video; the payment comes
 * later in onAdFinish, which picks the receiver from rewardToGive, so that field must be set
 * before the video ends. The current component is held in instance.
 */
#include "services/RewardedAdsScript.hpp"

#include <cctype>

#include "level/LevelManager.hpp"
#include "menu/MainMenuScript.hpp"
#include "platform/Services.hpp"

sc::Ref<RewardedAdsScript> RewardedAdsScript::instance;

namespace {

// The identifier setting, read from the build's configuration.
std::string configuredGameId() {
  // The constructor calls this too, so it checks that the configuration service exists before
  // asking it.
  return sc::services().config ? sc::config().text("adsGameId") : std::string();
}

bool isSevenDigits(const std::string& id) {
  if (id.size() != 7) return false;
  for (char c : id)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

RewardedAdsScript::RewardedAdsScript() : gameId(configuredGameId()) {}

void RewardedAdsScript::onFirstRun() {
  sc::ads().addListener(this);
  listening_ = true;
  testMode = false;
  gameId = configuredGameId();
  if (!isSevenDigits(gameId))
    sc::log().warning("ads game identifier \"" + gameId +
                      "\" (setting adsGameId in data/config.json) is not a 7-digit number");
  startRoutine("InitilizeAds");
  // A newer component replaces the one before it; the comparison keeps a component from destroying
  // itself.
  if (RewardedAdsScript* old = instance.get(); old && old != this) old->destroy();
  instance = this;
}

void RewardedAdsScript::onTeardown() {
  // Undoes only a registration made by onFirstRun, and only while the ads service still exists.
  if (listening_ && sc::services().ads) sc::ads().removeListener(this);
  listening_ = false;
}

sc::Routine RewardedAdsScript::InitilizeAds() {
  // Skipped when the service is already initialized, for example by an earlier component.
  if (!sc::ads().isInitialized()) {
    sc::ads().initialize(gameId, testMode);
    co_await sc::wait::endOfFrame();
  }
  sc::log().line("Ads are initialized");
  co_await sc::wait::nextFrame();
}

void RewardedAdsScript::ShowNormalAd() {
  // The game shows no interstitials: the service is asked, and whatever it answers nothing is shown.
  (void)sc::ads().isReady("video");
  sc::log().line("Normal Video is not ready!");
}

void RewardedAdsScript::ShowRewardedVideo(int32_t /*rewardNumber*/) {
  if (sc::ads().isReady(myPlacementId)) {
    sc::ads().show(myPlacementId);
  } else {
    sc::log().line("Rewarded video is not ready at the moment! Please try again later!");
  }
}

// A ready video changes nothing: one is shown only when the player asks, and that asks the service.
void RewardedAdsScript::onAdReady(std::string_view /*placement*/) {}

void RewardedAdsScript::onAdError(std::string_view /*message*/) {}

void RewardedAdsScript::onAdStart(std::string_view /*placement*/) {}

void RewardedAdsScript::onAdFinish(std::string_view /*placement*/, sc::AdResult result) {
  if (result == sc::AdResult::Failed) {
    sc::log().warning("The ad did not finish due to an error.");
    return;
  }
  if (result == sc::AdResult::Skipped) return;
  if (rewardToGive == 1) {
    // Without a current LevelManager the reward is dropped, as it is below without a
    // MainMenuScript.
    if (LevelManager* level = LevelManager::Instance.get()) level->x2Vedio();
  } else if (rewardToGive == 0) {
    if (MainMenuScript* menu = MainMenuScript::Instance.get()) menu->GetReward100();
  }
}

SC_REGISTER(RewardedAdsScript) {
  SC_STATIC(instance);
  SC_FIELD(rewardToGive);
  SC_FIELD(gameId);
  SC_FIELD(myPlacementId);
  SC_FIELD(testMode);
  // onFirstRun starts this routine by its name as text, so both spellings must match.
  SC_METHOD(InitilizeAds);
  SC_METHOD(ShowNormalAd);
  SC_METHOD(ShowRewardedVideo);
}

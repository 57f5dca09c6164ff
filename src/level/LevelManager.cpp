#include "level/LevelManager.hpp"

#include "level/ArrowDirection.hpp"
#include "level/LevelPlayScript.hpp"
#include "level/SantaPosition.hpp"
#include "platform/Checked.hpp"
#include "menu/MainMenuScript.hpp"
#include "platform/LightSource.hpp"
#include "platform/Services.hpp"
#include "services/RewardedAdsScript.hpp"

sc::Ref<LevelManager> LevelManager::Instance;

namespace {

constexpr int32_t kLastLevel = 20;      // the last level of each mode
constexpr int32_t kSkipPrice = 100;     // coins
constexpr int32_t kVideoBonus = 100;    // coins of level reward per finished video
constexpr int32_t kKidPictures = 4;     // the call picture is one of the first four
constexpr float kLoadDelay = 1.0f;      // s from the menu or next button to the load

// The stored keys of the mode being played: its level number and its progress.
struct ModeKeys {
  const char* level;
  const char* progress;
};

bool modeKeys(int32_t mode, ModeKeys& keys) {
  if (mode == 1) keys = {"LevelIndex", "Levels"};
  else if (mode == 2) keys = {"LevelIndex2", "Levels2"};
  else return false;
  return true;
}

void addToStored(const char* key, int32_t amount) { sc::store().writeInt(key, sc::store().readInt(key) + amount); }

}  // namespace

int32_t LevelManager::levelRewardFor(int32_t n) {
  int32_t reward = 400;
  for (int32_t i = 0; i <= n; ++i) reward += (i % 2 == 0) ? 50 : 100;
  return reward;
}

int32_t LevelManager::timeRewardFor(int32_t n) { return 170 + 30 * (n + 1); }

sc::SceneObject* LevelManager::drivenCart() const {
  return sc::entry(Carts, sc::store().readInt("CartNo"), "CartNo");
}

sc::SceneObject* LevelManager::deliveryLevel() const { return Levels[static_cast<size_t>(getLevel)]; }

// ---- creation and first run ----------------------------------------------------

void LevelManager::onCreate() {
  Instance = this;
  int32_t mode = sc::store().readInt("Mode");
  if (mode == 1) {
    GamePlayPanel->show();
    getLevel = sc::store().readInt("LevelIndex");
    sc::analytics().customEvent("DeliveryLevelStart " + std::to_string(getLevel));
  } else if (mode == 2) {
    getLevel2 = sc::store().readInt("LevelIndex2");
    sc::analytics().customEvent("ParkingLevelStart " + std::to_string(getLevel2));
  }
  Carts[static_cast<size_t>(sc::store().readInt("CartNo"))]->show();
}

void LevelManager::onFirstRun() {
  sc::SceneObject* cart = Carts[static_cast<size_t>(sc::store().readInt("CartNo"))];
  SantaPosition::Instance->Santa = &cart->transform();
  SantaPosition::Instance->PlayerParent = cart;
  int32_t mode = sc::store().readInt("Mode");
  if (mode == 1) {
    SantaPosition::Instance->SetSantaPosition(getLevel);
    Levels[static_cast<size_t>(getLevel)]->show();
  } else if (mode == 2) {
    SantaPosition::Instance->SetSantaPosition2(getLevel2);
    Levels2[static_cast<size_t>(getLevel2)]->show();
  }
  NamesNum = sc::random().range(0, static_cast<int32_t>(KidNames.size()));
  CallingKid->text = KidNames[static_cast<size_t>(NamesNum)] + " IS CALLING YOU";
  OnlyOnce = true;
  int32_t picture = sc::random().range(0, kKidPictures);
  kidMaterial->setTexture(sc::Material::kMainTex, kidsTexture[static_cast<size_t>(picture)]);
}

// ---- operations of the call, route, walk and countdown --------------------------

void LevelManager::CallPanelStatus(bool status) { callpanel->setShown(status); }

void LevelManager::LoadingPanelStatus(bool stats) { LoadingPanel->setShown(stats); }

void LevelManager::DisplayTime() {
  timeObj->show();
  timerScript->show();
}

void LevelManager::RecieveCall2() {
  DisplayTime();
  ArrowTrigger2[static_cast<size_t>(getLevel2)]->show();
  ArrowQuad2[static_cast<size_t>(getLevel2)]->show();
  ArrowDirection::Instance->ArrowOn2();
  Camera();
}

void LevelManager::jingel() {
  JingleBell->show();
  BgSound->hide();
}

void LevelManager::Sound() {
  JingleBell->hide();
  BgSound->show();
}

// ---- buttons --------------------------------------------------------------------

void LevelManager::RecieveCall() {
  deliveryLevel()->find<LevelPlayScript>()->Receive();
  ArrowTrigger[static_cast<size_t>(getLevel)]->show();
  ArrowQuad[static_cast<size_t>(getLevel)]->show();
  ArrowDirection::Instance->ArrowOn();
  Camera();
}

void LevelManager::BusyCall() { deliveryLevel()->find<LevelPlayScript>()->Busy(); }

void LevelManager::RaceDown() {
  for (auto* animal : CartsAnimal) animal->setTrigger("Run");
}

void LevelManager::RaceUp() {}

void LevelManager::BrakeDown() {
  for (auto* light : BrakeLights) light->find<sc::LightSource>()->setEnabled(true);
}

void LevelManager::BrakeUp() {
  for (auto* light : BrakeLights) light->find<sc::LightSource>()->setEnabled(false);
}

void LevelManager::Camera() {
  sc::time().setTimeScale(1);
  if (count == 1) {
    CameraPannel->hide();
    for (auto* b : CameraButton) b->hide();
    count = 0;
  } else if (count == 0) {
    CameraPannel->show();
    for (auto* b : CameraButton) b->show();
    count = 1;
  }
}

void LevelManager::Pause() {
  if (!OnlyOnce) return;
  sc::Vehicle::current->killEngine();
  PausePannel->show();
  OnlyOnce = false;
}

void LevelManager::Resume() {
  if (sc::store().readInt("Mode") == 1 && callpanel->shown()) {
    sc::log().line("call panal open");
    deliveryLevel()->find<LevelPlayScript>()->RiceveOnResume();
  }
  OnlyOnce = true;
  sc::Vehicle::current->startEngine(true);
  PausePannel->hide();
}

void LevelManager::SoundOnButton() {
  sc::audio().setVolume(0);
  SoundOn->hide();
  SoundOff->show();
}

void LevelManager::SoundOffButton() {
  sc::audio().setVolume(1);
  SoundOn->show();
  SoundOff->hide();
}

void LevelManager::InHouseAd(std::string URl) { sc::app().openAddress(URl); }

sc::Routine LevelManager::ShowNotice(sc::SceneObject* notice) {
  notice->show();
  co_await sc::wait::seconds(5.0f);
  notice->hide();
}

// ---- endings ----------------------------------------------------------------------

void LevelManager::ShowLevelCompleted() {
  if (!OnlyOnce) return;
  RewardedAdsScript::instance->ShowNormalAd();
  Complete_Panel->show();
  OnlyOnce = false;
  int32_t mode = sc::store().readInt("Mode");
  ModeKeys keys;
  if (modeKeys(mode, keys)) {
    int32_t level = mode == 1 ? getLevel : getLevel2;
    sc::analytics().customEvent((mode == 1 ? "DeliveryLevelComplete " : "ParkingLevelComplete ") +
                                std::to_string(level));
    if (sc::store().readInt(keys.level) >= sc::store().readInt(keys.progress))
      sc::store().writeInt(keys.progress, sc::store().readInt(keys.level));
    sc::store().writeInt("LevelReward", levelRewardFor(level));
    sc::store().writeInt("TimeReward", timeRewardFor(level));
  }
  int32_t levelReward = sc::store().readInt("LevelReward");
  int32_t timeReward = sc::store().readInt("TimeReward");
  Levelreward->text = std::to_string(levelReward);
  TimeReward->text = std::to_string(timeReward);
  TotalReward->text = std::to_string(levelReward + timeReward);
  // Credited when the panel opens, before any reward video.
  sc::store().writeInt("TotalSP", sc::store().readInt("TotalSP") + timeReward + levelReward);
}

void LevelManager::ShowLevelFailed() {
  if (!OnlyOnce) return;
  RewardedAdsScript::instance->ShowNormalAd();
  OverPanel->show();
  OnlyOnce = false;
}

void LevelManager::SkipLevel() {
  if (sc::store().readInt("TotalSP") < kSkipPrice) {
    startRoutine(ShowNotice(EnoughCoin));
    return;
  }
  addToStored("TotalSP", -kSkipPrice);
  int32_t mode = sc::store().readInt("Mode");
  ModeKeys keys;
  if (!modeKeys(mode, keys)) return;
  int32_t level = mode == 1 ? getLevel : getLevel2;
  size_t levelCount = (mode == 1 ? Levels : Levels2).size();
  if (static_cast<size_t>(sc::store().readInt(keys.level)) < levelCount) {
    if (level >= sc::store().readInt(keys.progress)) addToStored(keys.progress, 1);
    addToStored(keys.level, 1);
  }
  if (level == kLastLevel) MainMenu();
  else Restart();
}

void LevelManager::RewardedVedio() { MainMenuScript::RewardedVideo = 2; }

void LevelManager::x2Vedio() {
  addToStored("LevelReward", kVideoBonus);
  Levelreward->text = std::to_string(sc::store().readInt("LevelReward"));
  // A reward shown to the player is paid: the bonus reaches the balance and the total.
  addToStored("TotalSP", kVideoBonus);
  TotalReward->text = std::to_string(sc::store().readInt("LevelReward") + sc::store().readInt("TimeReward"));
}

void LevelManager::Restart() {
  sc::time().setTimeScale(1);
  LoadingPanel->show();
  sc::scenes().load("Scene_1");
}

void LevelManager::MainMenu() {
  LoadingPanel->show();
  schedule("MainLoad", kLoadDelay);
}

void LevelManager::MainLoad() { sc::scenes().load("MainMenu"); }

void LevelManager::Next() {
  LoadingPanel->show();
  schedule("NextLoad", kLoadDelay);
}

void LevelManager::NextLoad() {
  ModeKeys keys;
  if (modeKeys(sc::store().readInt("Mode"), keys)) {
    if (sc::store().readInt(keys.level) >= kLastLevel) {
      sc::scenes().load("MainMenu");
    } else {
      addToStored(keys.level, 1);
      sc::scenes().load("Scene_1");
    }
  }
  RewardedAdsScript::instance->ShowNormalAd();
}

SC_REGISTER(LevelManager) {
  SC_STATIC(Instance);
  SC_FIELD(CartsAnimal);
  SC_FIELD(Cars);
  SC_FIELD(GamePlayPanel);
  SC_FIELD(SoundOn);
  SC_FIELD(SoundOff);
  SC_FIELD(JingleBell);
  SC_FIELD(BgSound);
  SC_FIELD(EnoughCoin);
  SC_FIELD(callpanel);
  SC_FIELD(LoadingPanel);
  SC_FIELD(timeObj);
  SC_FIELD(timerScript);
  SC_FIELD(CameraPannel);
  SC_FIELD(PausePannel);
  SC_FIELD(Complete_Panel);
  SC_FIELD(OverPanel);
  SC_FIELD(BrakeLights);
  SC_FIELD(Carts);
  SC_FIELD(Levels);
  SC_FIELD(Levels2);
  SC_FIELD(ArrowTrigger);
  SC_FIELD(ArrowTrigger2);
  SC_FIELD(ArrowQuad);
  SC_FIELD(ArrowQuad2);
  SC_FIELD(CameraButton);
  SC_FIELD(CallingKid);
  SC_FIELD(Levelreward);
  SC_FIELD(TimeReward);
  SC_FIELD(TotalReward);
  SC_FIELD(KidNames);
  SC_FIELD(OnlyOnce);
  SC_FIELD(kidMaterial);
  SC_FIELD(kidsTexture);
  SC_FIELD(getLevel);
  SC_FIELD(getLevel2);
  SC_FIELD(count);
  SC_FIELD(NamesNum);
  SC_METHOD(CallPanelStatus);
  SC_METHOD(LoadingPanelStatus);
  SC_METHOD(DisplayTime);
  SC_METHOD(RecieveCall2);
  SC_METHOD(jingel);
  SC_METHOD(Sound);
  SC_METHOD(RecieveCall);
  SC_METHOD(BusyCall);
  SC_METHOD(RaceDown);
  SC_METHOD(RaceUp);
  SC_METHOD(BrakeDown);
  SC_METHOD(BrakeUp);
  SC_METHOD(Camera);
  SC_METHOD(Pause);
  SC_METHOD(Resume);
  SC_METHOD(SoundOnButton);
  SC_METHOD(SoundOffButton);
  SC_METHOD(InHouseAd);
  SC_METHOD(ShowNotice);
  SC_METHOD(ShowLevelCompleted);
  SC_METHOD(ShowLevelFailed);
  SC_METHOD(SkipLevel);
  SC_METHOD(RewardedVedio);
  SC_METHOD(x2Vedio);
  SC_METHOD(Restart);
  SC_METHOD(MainMenu);
  SC_METHOD(MainLoad);
  SC_METHOD(Next);
  SC_METHOD(NextLoad);
}

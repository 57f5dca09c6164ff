/*
 * Supplies the level tests with a scene runtime and a full set of services that the rig itself
 * owns. The constructor puts pointers to them in the global service table, tests then load scenes
 * and deliver trigger contacts, and the destructor takes it all down.
 */
#include "level/LevelRig.hpp"

#include <filesystem>

#include "platform/BoxVolume.hpp"
#include "platform/Services.hpp"

namespace sc::test {

// The scenes folder beside the program in the build tree: hand-written scenes and the generated ones.
LevelRig::LevelRig() : rt((std::filesystem::path(SANTA_BINARY).parent_path() / "scenes").string()) {
  store = SqliteStore::open(dir / "settings.db", [](std::string) {});
  ServiceTable& s = services();
  s.store = store.get();
  s.log = &log;
  s.analytics = &analytics;
  s.app = &app;
  s.localClock = &clock;
  s.random = &random;
  s.config = &config;
  s.time = &rt;
  s.scenes = &scenes;
  s.audio = &audio;
  s.screen = &screen;
  s.touch = &touch;
  s.ads = &ads;
}

LevelRig::~LevelRig() {
  // Unloaded first, while the service pointers are still set; the emptied table then keeps no
  // pointer into the destroyed rig.
  rt.unload();
  services() = ServiceTable{};
}

void LevelRig::startLevel(int mode, int level, int cart) {
  // Stored before the load, because the scene picks its mode, level and cart while it is being
  // created.
  setStored("Mode", mode);
  setStored(mode == 2 ? "LevelIndex2" : "LevelIndex", level);
  setStored("CartNo", cart);
  loadScene("Scene_1");
  frames(1);
}

bool LevelRig::enter(const std::string& path, const std::string& otherPath) {
  SceneObject* other = at(otherPath);
  return rt.deliverTrigger(at(path), Contact{other->find<BoxVolume>(), other});
}

bool LevelRig::enterByCart(const std::string& path) {
  SceneObject* cart = rt.findByTag("Player");
  if (!cart) {
    ADD_FAILURE() << "no shown object tagged Player";
    return false;
  }
  return rt.deliverTrigger(at(path), Contact{cart->find<BoxVolume>(), cart});
}

}  // namespace sc::test

/*
 * Building a rig points the global service table at the rig's own members, and destroying it puts
 * the earlier table back. In between, a test stores its settings, loads a scene and advances it
 * frame by frame, or delivers trigger contacts directly. The lookups report a missing object as a
 * test failure and return null. Two free functions read a scene file as JSON and find an object in
 * it, so that a test can edit the document before loading it.
 */
#include "support/GameRig.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/BoxVolume.hpp"

namespace sc::test {

namespace {

// A slot added to the table has to be filled here too.
static_assert(sizeof(ServiceTable) == 15 * sizeof(void*), "a service slot the rig does not fill");

std::string builtScenes() { return (std::filesystem::path(SANTA_BINARY).parent_path() / "scenes").string(); }

}  // namespace

GameRig::GameRig()
    : config(JsonConfig::Values{{"storeAppPage", "market://details?id="},
                                {"storeAppPageWeb", "https://store.example.com/apps/details?id="},
                                {"developerPage", "https://store.example.com/developer?id=Maker"},
                                {"adsGameId", "3945678"}}),
      android(app, log),
      rt(builtScenes()),
      previous_(services()) {
  app.folder = dir / "data";
  // The store has to be open before the table below takes its raw pointer; the rig keeps
  // ownership.
  store = SqliteStore::open(dir / "data/settings.db", [this](std::string l) { log.line(l); });
  clock.set(LocalTime{2024, 12, 24, 10, 0, 0});
  services() = ServiceTable{.store = store.get(),
                            .log = &log,
                            .analytics = &analytics,
                            .app = &app,
                            .localClock = &clock,
                            .random = &random,
                            .config = &config,
                            .time = &rt,
                            .scenes = &scenes,
                            .audio = &audio,
                            .screen = &screen,
                            .touch = &touch,
                            .ads = &ads,
                            .android = &android,
                            .options = &options};
}

GameRig::~GameRig() {
  // The scene goes first, while the rig's services are still installed, so nothing torn down with
  // it meets the previous table.
  rt.unload();
  services() = previous_;
}

// The values are stored before the load so that the scene can read them from its first frame. Mode
// 2 keeps its level under a key of its own.
void GameRig::startLevel(int mode, int level, int cart) {
  setStored("Mode", mode);
  setStored(mode == 2 ? "LevelIndex2" : "LevelIndex", level);
  setStored("CartNo", cart);
  loadScene("Scene_1");
  frames(1);
}

void GameRig::frames(int n) {
  for (int i = 0; i < n; ++i) {
    rt.frame(kFrame);
    ads.update(rt.gameTime());
  }
}

SceneObject* GameRig::at(const std::string& path) const {
  SceneObject* o = rt.findPath(path);
  if (!o) ADD_FAILURE() << "no object at " << path;
  return o;
}

// Both paths are looked up before either is tested, so two missing objects give two failures.
bool GameRig::enter(const std::string& path, const std::string& otherPath) {
  SceneObject* target = at(path);
  SceneObject* other = at(otherPath);
  return target && other && rt.deliverTrigger(target, Contact{other->find<BoxVolume>(), other});
}

bool GameRig::enterByCart(const std::string& path) {
  SceneObject* cart = rt.findByTag("Player");
  if (!cart) {
    ADD_FAILURE() << "no shown object tagged Player";
    return false;
  }
  SceneObject* target = at(path);
  return target && rt.deliverTrigger(target, Contact{cart->find<BoxVolume>(), cart});
}

nlohmann::json sceneDoc(const std::string& name) {
  std::ifstream in(std::filesystem::path(builtScenes()) / (name + ".json"));
  if (!in) throw std::runtime_error("cannot read scenes/" + name + ".json");
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str());
}

// For "/A/B" the search starts after the leading slash, finds "A" in the top list, then "B" among
// its children. Among siblings of the same name the last one wins. The result points into doc and
// lives no longer than it.
nlohmann::json& objectAt(nlohmann::json& doc, const std::string& path) {
  nlohmann::json* list = &doc["objects"];
  nlohmann::json* found = nullptr;
  size_t pos = 1;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    std::string name = path.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    found = nullptr;
    for (auto& o : *list)
      if (o["name"] == name) found = &o;
    if (!found) throw std::runtime_error("no object " + path + " in the scene document");
    if (next == std::string::npos) break;
    list = &(*found)["children"];
    pos = next + 1;
  }
  return *found;
}

}  // namespace sc::test

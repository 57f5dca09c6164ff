// The scene fuzzer's recorded inputs (tests/engine/fuzz/cases/sceneFile), its own mutations and
// its seed: its target plays each scene with the game's components, so these run in the app's tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzTargets.hpp"
#include "engine/scene/SceneFileLoader.hpp"
#include "platform/Reflection.hpp"
#include "support/FuzzCases.hpp"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCases, EveryRecordedSceneFileInputIsHandled) { replayFuzzCases("sceneFile", &fuzz::sceneFileInput); }

size_t unchanged(uint8_t*, size_t size, size_t) { return size; }

// The scene fuzzer's own mutations do what they are there for: an empty reference now and then,
// and prefabs that multiply until the load refuses them at its budget, quickly.
TEST(SceneMutations, EmptyReferencesAndMultiplyPrefabsUpToTheLoadBudget) {
  const std::string seed =
      R"({"objects": [{"name": "Timer", "components": [{"type": "GameTime", "TimeR": "/Text"}]},
                      {"name": "Text", "components": [{"type": "TextLabel"}]}]})";
  std::vector<uint8_t> buf(1 << 16);
  int emptied = 0, multiplied = 0;
  for (unsigned s = 0; s < 300; ++s) {
    std::copy(seed.begin(), seed.end(), buf.begin());
    const size_t n = fuzz::sceneFileMutate(buf.data(), seed.size(), buf.size(), s, &unchanged);
    const std::string out(buf.begin(), buf.begin() + static_cast<long>(n));
    emptied += out.find("\"TimeR\":null") != std::string::npos;
    multiplied += out.find("\"prefab\":\"Made0\"") != std::string::npos;
  }
  EXPECT_GT(emptied, 10);
  EXPECT_GT(multiplied, 10);

  // Applied again and again, the copies grow geometrically until the budget stops the load.
  std::string text = seed;
  for (unsigned s = 0; text.find("Times40") == std::string::npos && s < 100000; ++s) {
    std::copy(text.begin(), text.end(), buf.begin());
    const size_t n = fuzz::sceneFileMutate(buf.data(), text.size(), buf.size(), s, &unchanged);
    const std::string out(buf.begin(), buf.begin() + static_cast<long>(n));
    if (out.find("\"Times") != std::string::npos && out.find("null") == std::string::npos) text = out;
  }
  ASSERT_NE(text.find("Times40"), std::string::npos);
  try {
    SceneFileLoader().loadText("Many", text, "Many.json");
    ADD_FAILURE() << "forty multiplying prefabs loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("the budget of one scene load"), std::string::npos) << e.what();
  }
  fuzz::sceneFileInput(text);  // refused, not hung
}

// The component types the game's own sources register (not the tests' probes).
std::set<std::string> gameTypes(const fs::path& src) {
  const std::regex registered(R"(^SC_REGISTER\((\w+)\))");
  std::set<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::smatch m;
    for (std::string line; std::getline(in, line);)
      if (std::regex_search(line, m, registered)) out.insert(m[1]);
  }
  return out;
}

// The scene fuzzer's seed, and the two cases made from it, hold one object of every component
// type the game registers: a type added without one would be played by no input.
TEST(SceneSeeds, EveryRegisteredComponentTypeIsInTheSeedAndItsCases) {
  const fs::path root(SANTA_SOURCE_DIR);
  const std::set<std::string> game = gameTypes(root / "src");
  ASSERT_GT(game.size(), 50u);
  for (const char* file :
       {"fuzz/seeds/scene/EveryComponent.json", "tests/engine/fuzz/cases/sceneFile/every-component.json",
        "tests/engine/fuzz/cases/sceneFile/every-reference-empty.json"}) {
    SCOPED_TRACE(file);
    std::ifstream in(root / file);
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::set<std::string> present;
    for (const nlohmann::json& o : doc["objects"])
      for (const nlohmann::json& c : o["components"]) present.insert(c["type"].get<std::string>());
    for (const auto& t : TypeRegistry::instance().all())
      if (game.count(t->name)) {
        EXPECT_TRUE(present.count(t->name)) << t->name << " has no object in " << file;
      }
  }
}

}  // namespace
}  // namespace sc::test

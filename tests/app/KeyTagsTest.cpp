// The scene generator tags the buttons of the game's operations for keys; a row naming an
// operation no component has would leave its key pressing nothing, so a rename fails here.
#include <gtest/gtest.h>

#include <string>

#include "KeyTags.hpp"
#include "platform/Reflection.hpp"
#include "support/GameRig.hpp"

namespace sc::test {
namespace {

bool registered(std::string_view method) {
  for (const auto& t : TypeRegistry::instance().all())
    if (t->method(method)) return true;
  return false;
}

TEST(KeyTags, EveryOperationTheGeneratorTagsForAKeyIsOneTheRegistryHas) {
  GameRig rig;  // every component type registered
  for (const scenegen::KeyOperation& op : scenegen::keyOperations())
    EXPECT_TRUE(registered(op.method)) << "buttons calling '" << op.method << "' are tagged for the key of '"
                                       << op.tag << "', but no component has that operation";
}

// Checks the generator's output, not its table: in every shipped scene a button calling a key's
// operation carries that key's tag.
void expectTagged(const nlohmann::json& objects, const std::string& where, int& seen) {
  for (const auto& o : objects) {
    const std::string path = where + "/" + o.value("name", std::string());
    for (const auto& c : o.value("components", nlohmann::json::array())) {
      if (c.value("type", std::string()) != "PushButton") continue;
      for (const auto& b : c.value("onClick", nlohmann::json::array()))
        for (const scenegen::KeyOperation& op : scenegen::keyOperations())
          if (b.value("call", std::string()) == op.method) {
            ++seen;
            EXPECT_EQ(o.value("tag", std::string()), op.tag) << path << " calls " << op.method;
          }
    }
    if (o.contains("children")) expectTagged(o["children"], path, seen);
  }
}

TEST(KeyTags, EveryButtonOfAKeyInTheShippedScenesCarriesItsTag) {
  for (const char* scene : {"Scene_1", "MainMenu", "Variant"}) {
    SCOPED_TRACE(scene);
    int seen = 0;
    expectTagged(sceneDoc(scene)["objects"], scene, seen);
    EXPECT_GT(seen, 0) << "no key's button found: the walk looks in the wrong place";
  }
}

}  // namespace
}  // namespace sc::test

// Templates made of definitions: what an include becomes, the faults that
// stop the generation, and the real templates' shared panels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "Includes.hpp"
#include "LayoutErrorText.hpp"

namespace scenegen {
namespace {

namespace fs = std::filesystem;

// A layout folder of its own under /tmp, removed at the end.
struct Folder {
  Folder() {
    // mkdtemp writes its unique ending over the six X's in place, so the template has to be a
    // writable string, and path takes it only after the call has filled it.
    std::string tmpl = (fs::temp_directory_path() / "santa-scenegen-XXXXXX").string();
    path = ::mkdtemp(tmpl.data()) ? tmpl : "";
  }
  ~Folder() {
    // The error_code overload reports a failed removal in `ec` instead of throwing it, since an
    // exception that leaves a destructor ends the whole test program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and is
  // complete before a Definitions reads it.
  void write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
  fs::path path;
};

// A shared panel: a box with a titled button that calls "$controller".
constexpr const char* kPanels = R"({"definitions": {
  "Panel": {"name": "Panel", "active": false,
    "components": [{"type": "UiRect", "size": [400, 300], "layer": 8}, {"type": "Picture", "corner": 24}],
    "children": [{"include": "Button", "with": {"label": "OK"}}, {"name": "Title"}]},
  "Button": {"name": "Button",
    "components": [{"type": "UiRect", "size": [200, 70]},
                   {"type": "PushButton", "onClick": [{"target": "$controller", "call": "Close"}]}],
    "children": [{"name": "Label", "components": [{"type": "TextLabel", "text": "$label FOR $canvas/Panel"}]}]}
}})";

TEST(IncludesTest, AnIncludeIsItsDefinitionWithItsValuesAndItsOwnKeysLaidOver) {
  Folder f;
  f.write("panels.json", kPanels);
  // Components are matched by type and children by name: UiRect keeps its size and takes layer 9,
  // Button gains an Icon. TallRect and Help match nothing, so they are added, at the place
  // "before" gives or, like Share, at the end. Row has no "from" and is found among this
  // template's own definitions.
  f.write("T.base.json", R"({"definitions": {"Row": {"name": "Row$n", "position": "$at"}},
    "objects": [
      {"name": "Canvas", "children": [
        {"include": "Panel", "from": "panels.json", "with": {"controller": "/Boss", "canvas": "/Canvas"},
         "active": true, "tag": "Box",
         "components": [{"type": "UiRect", "layer": 9}, {"type": "TallRect", "size": [300, 400], "before": "Picture"},
                        {"type": "Share"}],
         "children": [{"name": "Button", "children": [{"name": "Icon"}]}, {"name": "Help", "before": "Title"}]}]},
      {"include": "Row", "with": {"n": 3, "at": [1, 2, 3]}}]})");
  Definitions defs(f.path);
  json t = defs.readTemplate("T.base.json");
  EXPECT_FALSE(t.contains("definitions"));
  // Comparing the dumps covers the whole object, so an "include", "from", "with" or "before" left
  // in the result would fail as well. The nested Button shows that values pass inwards: Panel
  // hands it only "label", yet its "$controller" becomes "/Boss".
  const json& panel = t["objects"][0]["children"][0];
  // Keys the definition has keep their place; new ones follow.
  EXPECT_EQ(panel.dump(), json::parse(R"({"name": "Panel", "active": true,
    "components": [{"type": "UiRect", "size": [400, 300], "layer": 9}, {"type": "TallRect", "size": [300, 400]},
                   {"type": "Picture", "corner": 24}, {"type": "Share"}],
    "children": [
      {"name": "Button",
       "components": [{"type": "UiRect", "size": [200, 70]},
                      {"type": "PushButton", "onClick": [{"target": "/Boss", "call": "Close"}]}],
       "children": [{"name": "Label", "components": [{"type": "TextLabel", "text": "OK FOR /Canvas/Panel"}]},
                    {"name": "Icon"}]},
      {"name": "Help"}, {"name": "Title"}],
    "tag": "Box"})")
                              .dump());
  // A value standing alone keeps its kind; one inside a text is written into it.
  EXPECT_EQ(t["objects"][1].dump(), R"({"name":"Row3","position":[1,2,3]})");
}

// A fault in the include itself is placed in T.base.json, one inside a definition in the file that
// holds the definition. Without "controller", for example, the message points at the onClick
// target of Button in panels.json, two includes deep.
TEST(IncludesTest, ABadIncludeStopsTheGenerationNamingTheFileAndThePlace) {
  // The map is keyed by the case's name, so names must differ: of two cases with the same name
  // only one would run.
  const std::map<std::string, std::pair<std::string, std::string>> cases = {
      {"missing file",
       {R"({"include": "Panel", "from": "nowhere.json"})",
        "T.base.json: objects[0]: include file 'nowhere.json' not found"}},
      {"outside the folder",
       {R"({"include": "Panel", "from": "../panels.json"})",
        "T.base.json: objects[0]: include file '../panels.json' must be a file of the layout folder"}},
      {"unknown panel",
       {R"({"include": "Pannel", "from": "panels.json", "with": {"controller": "/B", "canvas": "/C"}})",
        "T.base.json: objects[0]: panels.json defines no 'Pannel'"}},
      {"no value",
       {R"({"include": "Panel", "from": "panels.json", "with": {"canvas": "/C"}})",
        "panels.json: definitions.Button.components[1].onClick[0].target: no value for '$controller'"}},
      {"cycle",
       {R"({"include": "Loop", "from": "loops.json"})",
        "loops.json: definitions.Again.children[0]: include cycle: loops.json:Loop -> loops.json:Again -> "
        "loops.json:Loop"}},
      {"itself",
       {R"({"include": "Self", "from": "loops.json"})",
        "loops.json: definitions.Self: include cycle: loops.json:Self -> loops.json:Self"}},
      {"placed before nothing",
       {R"({"include": "Panel", "from": "panels.json", "with": {"controller": "/B", "canvas": "/C"},
            "children": [{"name": "Help", "before": "Footer"}]})",
        "T.base.json: objects[0].children[0].before: the included object has no name 'Footer'"}},
      {"placed outside an include",
       {R"({"name": "Plain", "children": [{"name": "A", "before": "B"}, {"name": "B"}]})",
        "T.base.json: objects[0].children[0].before: places only a child an include adds"}},
  };
  for (const auto& [what, c] : cases) {
    Folder f;
    f.write("panels.json", kPanels);
    // Loop includes Again and Again includes Loop, so the cycle is reported at the include that
    // closes it, definitions.Again.children[0]. Self is the shortest cycle, a definition that is
    // nothing but an include of itself.
    f.write("loops.json", R"({"definitions": {
      "Loop": {"name": "Loop", "children": [{"include": "Again"}]},
      "Again": {"name": "Again", "children": [{"include": "Loop"}]},
      "Self": {"include": "Self"}}})");
    f.write("T.base.json", std::string(R"({"objects": [)") + c.first + "]}");
    Definitions defs(f.path);
    // layoutError gives "" when nothing is thrown, and no expected text is found in that, so a
    // fault that goes unnoticed fails the case too.
    std::string error = layoutError([&] { defs.readTemplate("T.base.json"); });
    EXPECT_NE(error.find(c.second), std::string::npos) << what << ": " << error;
  }
}

// Every object of `list` with the name `name`, at any depth.
void collect(const json& list, const std::string& name, std::vector<json>& found) {
  for (const json& o : list) {
    // A list may hold texts beside objects, such as the "@town" markers, and value() throws on
    // anything but an object.
    if (!o.is_object()) continue;
    if (o.value("name", std::string()) == name) found.push_back(o);
    if (o.contains("children")) collect(o["children"], name, found);
  }
}

// The edit is made once, in the CallPanel definition, and must show up in both templates. A scene
// with its own copy of the panel would lack the added Marker.
TEST(IncludesTest, TheGameplayPanelsAreOneDefinitionThatTheLevelSceneAndTheVariantShare) {
  // A copy of the real layout with the call panel's answer button restyled once.
  Folder f;
  for (auto& e : fs::directory_iterator(SANTA_LAYOUT_DIR)) fs::copy(e.path(), f.path / e.path().filename());
  json gameplay = readJsonFile((f.path / "gameplay.json").string());
  // Points into `gameplay`, so the push_back below changes the document that is then written over
  // the copied gameplay.json, not a copy of the button.
  json* answer = nullptr;
  for (json& c : gameplay["definitions"]["CallPanel"]["children"])
    if (c["name"] == "Answer") answer = &c;
  ASSERT_NE(answer, nullptr);
  (*answer)["components"].push_back({{"type", "Marker"}});
  f.write("gameplay.json", gameplay.dump());

  Definitions defs(f.path);
  for (const char* name : {"Scene_1.base.json", "Variant.base.json"}) {
    json t = defs.readTemplate(name);
    std::vector<json> panels;
    collect(t["objects"], "CallPanel", panels);
    // Exactly one is expected, as a second panel of this name would escape the check; the
    // assertion also guards panels[0] below.
    ASSERT_EQ(panels.size(), 1u) << name;
    std::vector<json> answers;
    collect(panels[0]["children"], "Answer", answers);
    ASSERT_EQ(answers.size(), 1u) << name;
    EXPECT_EQ(answers[0]["components"].back(), (json{{"type", "Marker"}})) << name;
    EXPECT_EQ(t.dump().find("\"include\""), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace scenegen

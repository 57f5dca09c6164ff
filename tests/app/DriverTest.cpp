// The headless driver, through the real binary: commands, paths, errors and
// exit codes, on a small scene of built-in components.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/DriverRun.hpp"
#include "support/TempDir.hpp"

namespace sc::test {
namespace {

using nlohmann::json;

// Scripts are run through the real driver against a throwaway asset folder holding this one scene,
// and the tests compare its JSON answers, error texts and exit status with literal values. The
// fixture writes the files and its run() supplies the usual options; the result is then searched
// by answer kind, by the path asked for, or for errors. Expectations lean on the details below,
// such as top speed 15, five children of Canvas and a Gate with nothing but a volume, so an edit
// here can break tests far down.
const char* kScene = R"({
  "assets": {"textures": {"sign": {}}, "materials": {"Sign": {"texture": "sign"}}},
  "objects": [
    {"name": "Cart", "tag": "Player", "position": [1, -0.273, 2], "rotation": [0, 90, 0],
     "components": [{"type": "BoxVolume"}, {"type": "Body"}, {"type": "Vehicle", "topSpeed": 15}]},
    {"name": "Gate", "components": [{"type": "BoxVolume", "trigger": true}]},
    {"name": "Canvas", "children": [
      {"name": "Label", "components": [{"type": "TextLabel", "text": "HELLO"}]},
      {"name": "Stop", "components": [{"type": "PushButton",
        "onClick": [{"target": "/Cart", "call": "killEngine"}]}]},
      {"name": "Locked", "components": [{"type": "PushButton", "interactable": false,
        "onClick": [{"target": "/Cart", "call": "killEngine"}]}]},
      {"name": "Bar", "components": [{"type": "Slider", "value": 3.5}]},
      {"name": "Hidden", "active": false, "children": [{"name": "Inner"}]}]},
    {"name": "Board", "components": [{"type": "MeshView", "material": "Sign"}]},
    {"name": "Placer", "components": [{"type": "SantaPosition", "Santa": "/Cart", "PlayerParent": "/Cart"}]},
    {"name": "Logo", "components": [{"type": "Picture"}, {"type": "AnimationController"}]}
  ]})";

// GoogleTest builds a new fixture for each test, so stored values and extra scene files of one
// test never reach another.
class DriverTest : public ::testing::Test {
 protected:
  // The folders must be made first: an ofstream does not create missing directories, and its
  // failure would pass unnoticed here.
  DriverTest() {
    std::filesystem::create_directories(assets.path() + "/scenes");
    std::filesystem::create_directories(assets.path() + "/data");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a driver starts.
    std::ofstream(assets / "scenes/Test.json") << kScene;
    std::ofstream(assets / "data/config.json") << "{}";
  }
  // Runs `script` on the Test scene. `extra` is appended after the fixed options. A test that
  // needs another scene, or none, has to call runDriver itself.
  DriverResult run(const std::string& script, std::vector<std::string> extra = {}) {
    DriverOptions o;
    o.dataDir = data.path();
    o.args = {"--assets", assets.path(), "--scene", "Test"};
    o.args.insert(o.args.end(), extra.begin(), extra.end());
    return runDriver(script, o);
  }
  // `assets` is what the driver reads through --assets; `data` is its data directory, shared by
  // runs made within the same test.
  TempDir assets, data;
};

// Covers the ways to address a value: a component by type, an object by path in parentheses, a
// path followed directly by a field, and `Type@(path)`. The last one searches below the object
// too: Canvas has no TextLabel of its own, so the answer HELLO comes from its child Label.
TEST_F(DriverTest, GetWalksFieldsObjectsAndProperties) {
  auto r = run(R"(get Vehicle.topSpeed
get Vehicle.position
get (/Cart).rotation
get Vehicle.tag
get /Canvas/Label.text
get (/Canvas).children.count
get (/Canvas).children[0].name
get (/Canvas/Hidden/Inner).active
get (/Canvas/Hidden/Inner).shown
get TextLabel@(/Canvas).text
get /Canvas/Bar.value
get (/Board).material.texture
get (/Board).material.offset
get Vehicle
get (/Cart).parent
get time.scale
get screen.requested)");
  // The message is evaluated only when the assertion fails, so errors()[0] is not touched on an
  // empty list.
  ASSERT_TRUE(r.errors().empty()) << r.errors()[0].dump();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.get("Vehicle.topSpeed"), 15);
  EXPECT_EQ(r.get("Vehicle.position"), json::parse("[1, -0.273, 2]"));
  EXPECT_EQ(r.get("(/Cart).rotation"), json::parse("[0, 90, 0]"));
  EXPECT_EQ(r.get("Vehicle.tag"), "Player");
  EXPECT_EQ(r.get("/Canvas/Label.text"), "HELLO");
  // The inactive child Hidden is counted as well.
  EXPECT_EQ(r.get("(/Canvas).children.count"), 5);
  EXPECT_EQ(r.get("(/Canvas).children[0].name"), "Label");
  // `active` is the object's own flag, while `shown` also depends on its parents: Inner is active
  // but sits under the inactive Hidden, so it is not shown.
  EXPECT_EQ(r.get("(/Canvas/Hidden/Inner).active"), true);
  EXPECT_EQ(r.get("(/Canvas/Hidden/Inner).shown"), false);
  EXPECT_EQ(r.get("TextLabel@(/Canvas).text"), "HELLO");
  EXPECT_EQ(r.get("/Canvas/Bar.value"), 3.5);
  EXPECT_EQ(r.get("(/Board).material.texture"), "sign");
  EXPECT_EQ(r.get("(/Board).material.offset"), json::parse("[0, 0]"));
  // A component reads as its object's path, a colon and its type; an object without a parent reads
  // null for `parent`.
  EXPECT_EQ(r.get("Vehicle"), "/Cart:Vehicle");
  EXPECT_EQ(r.get("(/Cart).parent"), nullptr);
  EXPECT_EQ(r.get("time.scale"), 1);
  EXPECT_EQ(r.get("screen.requested"), nullptr);
}

// The order of the script lines matters. Hidden is activated before Inner's `shown` is read, and
// the gate's volume is disabled between the two entries, so that the first is delivered and the
// second is not. `Player` and `(/Cart)` name the same object, once by tag and once by path.
TEST_F(DriverTest, SetCallPressEnterAndStore) {
  auto r = run(R"(set /Canvas/Label.text "GOOD NIGHT"
get /Canvas/Label.text
set (/Canvas/Hidden).active true
get (/Canvas/Hidden/Inner).shown
set Vehicle.topSpeed 21.5
get Vehicle.topSpeed
set (/Cart).position [4, 5.5, -6]
get (/Cart).position
press /Canvas/Locked
press (/Canvas/Stop)
call Vehicle.startEngine true
enter (/Gate) Player
set BoxVolume@(/Gate).enabled false
enter (/Gate) (/Cart)
store Coins 42
store Coins
store Missing
dump)");
  ASSERT_TRUE(r.errors().empty()) << r.errors()[0].dump();
  EXPECT_EQ(r.get("/Canvas/Label.text"), "GOOD NIGHT");
  EXPECT_EQ(r.get("(/Canvas/Hidden/Inner).shown"), true);
  EXPECT_EQ(r.get("Vehicle.topSpeed"), 21.5);
  EXPECT_EQ(r.get("(/Cart).position"), json::parse("[4, 5.5, -6]"));  // a list may hold spaces
  auto presses = r.with("press");
  // Pressing a button that is not interactable is no error: it is answered with clicked false. The
  // answers give the plain path even where the script wrote parentheses.
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0], json::parse(R"({"press": "/Canvas/Locked", "clicked": false})"));
  EXPECT_EQ(presses[1], json::parse(R"({"press": "/Canvas/Stop", "clicked": true})"));
  auto enters = r.with("enter");
  ASSERT_EQ(enters.size(), 2u);
  EXPECT_EQ(enters[0], json::parse(R"({"enter": "/Gate", "delivered": true})"));
  EXPECT_EQ(enters[1]["delivered"], false);
  auto stores = r.with("store");
  // Three store commands give two answers, because writing a value prints none. A key that was
  // never stored reads as 0.
  ASSERT_EQ(stores.size(), 2u);
  EXPECT_EQ(stores[0], json::parse(R"({"store": "Coins", "value": 42})"));
  EXPECT_EQ(stores[1], json::parse(R"({"store": "Missing", "value": 0})"));
  auto dump = r.with("dump").at(0)["dump"];
  EXPECT_EQ(dump["scene"], "Test");
  EXPECT_EQ(dump["platform"], "android");
  // Reading Missing did not create it.
  EXPECT_EQ(dump["store"], json::parse(R"({"Coins": 42})"));  // the game's keys only
  for (auto key : {"time", "timeScale", "volume", "network", "clock"}) EXPECT_TRUE(dump.contains(key)) << key;
}

// Comment and blank lines give no answer but still count, so the first bad line is number 3. The
// failures range from an unknown command to a child index past the five children, a store value
// too large for 32 bits and an argument for a method that takes none.
TEST_F(DriverTest, BadLinesPrintTheirLineNumberAndTheScriptGoesOn) {
  auto r = run(R"(# a comment line

fly to the moon
get Nothing.here
get Vehicle.nope
get (/Canvas).children[9]
run soon
set Vehicle.topSpeed "fast"
store Coins 99999999999
call Vehicle.killEngine 3
press /Nowhere
scene)");
  auto errs = r.errors();
  ASSERT_EQ(errs.size(), 9u);
  std::vector<int> lines;
  for (auto& e : errs) lines.push_back(e["line"]);
  EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_NE(errs[0]["error"].get<std::string>().find("unknown command 'fly'"), std::string::npos);
  EXPECT_NE(errs[1]["error"].get<std::string>().find("unknown component type 'Nothing'"), std::string::npos);
  EXPECT_EQ(r.with("scene").at(0)["scene"], "Test");  // still ran the last line
  // One bad line is enough for status 1, even though the last line succeeded.
  EXPECT_EQ(r.status, 1);
}

TEST_F(DriverTest, EachBuiltInCommandRefusesTooFewOrTooManyWordsWithItsUsage) {
  // Pairs of a script line and the usage text it must be answered with.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"run", "run SECONDS"},
      {"frames 1 2", "frames N"},
      {"load", "load SCENE"},
      {"scene Test", "scene"},
      {"call", "call REF.METHOD [ARG]"},
      {"call Vehicle.killEngine 1 2", "call REF.METHOD [ARG]"},
      {"get", "get REF.PATH"},
      {"set Vehicle.topSpeed", "set REF.PATH VALUE"},
      {"set Vehicle.topSpeed 1 2", "set REF.PATH VALUE"},
      {"store Coins 1 2", "store KEY [VALUE]"},
      {"enter (/Gate)", "enter TARGET OTHER"},
      {"press", "press PATH"},
      {"axis Move Horizontal", "axis CONTROL AXIS VALUE"},
      {"clock", "clock YYYY-MM-DDTHH:MM:SS"},
      {"network", "network on|off"},
      {"quit 1 2", "quit [CODE]"},
      {"dump all", "dump"},
  };
  // One script line per case and one error per line, so error i belongs to case i; the size check
  // below guards the indexing.
  std::string script;
  for (auto& [line, usage] : cases) script += line + "\n";
  auto r = run(script + "store Coins\nscene");
  auto errs = r.errors();
  ASSERT_EQ(errs.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(errs[i]["error"], "usage: " + cases[i].second) << cases[i].first;
  // `scene` and `store Coins` each stand in the script twice, once with surplus words and once
  // correctly; a count of one shows that the refused form gave no answer.
  EXPECT_EQ(r.with("scene").size(), 1u);  // the right counts still run
  EXPECT_EQ(r.with("store").size(), 1u);
}

// Values outside a range must be refused, not wrapped, cut or rounded. For example 4294967297 is
// 2^32 + 1 and would become 1 if narrowed to 32 bits, and 1e39 is above the largest
// single-precision number, about 3.4e38.
TEST_F(DriverTest, EveryNumberIsCheckedForItsParameterAndUnknownWordsAreRefused) {
  struct Case {
    std::string line;
    const char* error;  // a part of the error text
  };
  // Where it can, a case sits just past the limit: 256 for an exit code, 9223372036854775808 for a
  // frame count. The two last cases nest 100000 levels deep, which a parser must stop by counting,
  // since recursion that deep could exhaust the stack.
  const std::vector<Case> cases = {
      {"frames 1e300", "N must be a whole number in 0..9223372036854775807, not '1e300'"},
      {"frames 9223372036854775808", "N must be a whole number in 0..9223372036854775807"},
      {"frames -1", "N must be a whole number in 0..9223372036854775807"},
      {"run 1e300", "SECONDS must lie in 0.."},
      {"run -2", "SECONDS must lie in 0.."},
      {"quit 1e300", "CODE must be a whole number in 0..255, not '1e300'"},
      {"quit 256", "CODE must be a whole number in 0..255"},
      {"call SantaPosition.SetSantaPosition 4294967297",
       "the argument of method 'SetSantaPosition' must be a whole number in -2147483648..2147483647"},
      {"call SantaPosition.SetSantaPosition 1.5", "must be a whole number"},
      {"store Coins 99999999999999999999", "store values are 32-bit whole numbers"},
      {"set Vehicle.position [1e39, 0, 0]", "expected [x, y, z]"},
      {"set (/Cart).position [0,1e39,0]", "expected [x, y, z]"},
      {"set Vehicle.topSpeed 1e39", "expected a number (finite, within the single-precision range)"},
      {"set /Canvas/Bar.value 1e39", "expected a number"},
      {"set (/Canvas/Label).name \"a/b\"", "an object name is a non-empty text without '/'"},
      {"set (/Canvas/Label).name \"\"", "an object name is a non-empty text without '/'"},
      {"ads nosuch ready", "unknown placement 'nosuch'"},
      {"ads video maybe", "usage: ads PLACEMENT ready|unready"},
      {"axis Move Horizontal 1e39", "VALUE must lie in -1..1"},
      {"enter () Player", "empty path"},
      {"get " + std::string(100000, '(') + "/Cart" + std::string(100000, ')'),
       "parentheses nest deeper than 256 levels"},
      {"set /Canvas/Label.text " + std::string(100000, '[') + std::string(100000, ']'),
       "lists and objects nest deeper than 256 levels"},
  };
  std::string script;
  for (auto& c : cases) script += c.line + "\n";
  auto r = run(script + "get (/Canvas/Label).name\nget Vehicle.topSpeed\nget (/Cart).position");
  auto errs = r.errors();
  ASSERT_EQ(errs.size(), cases.size());
  // The failure message shows 60 characters of the line, because the nesting cases are over 200000
  // characters long.
  for (size_t i = 0; i < cases.size(); ++i) {
    // The cases begin on the script's first line and script lines count from 1, hence i + 1.
    EXPECT_EQ(errs[i]["line"], i + 1);
    EXPECT_NE(errs[i]["error"].get<std::string>().find(cases[i].error), std::string::npos)
        << cases[i].line.substr(0, 60) << " -> " << errs[i]["error"];
  }
  EXPECT_EQ(r.get("(/Canvas/Label).name"), "Label");  // nothing refused was written
  EXPECT_EQ(r.get("Vehicle.topSpeed"), 15);
  EXPECT_EQ(r.get("(/Cart).position"), json::parse("[1, -0.273, 2]"));
  EXPECT_EQ(r.status, 1);
}

// A `get` follows each `set` directly, so a value is read back before a later case can change it.
TEST_F(DriverTest, EveryBuiltInPropertyReadsBackWhatWasWritten) {
  struct Case {
    std::string set;  // the set line
    std::string get;  // the path read back
    // The expected value as JSON text, so a text needs its own quotes inside the string.
    const char* value;
  };
  // The cases share one run, so their order counts: once Gate is renamed, it is reached as /Door.
  // Some values come back in another form: the number 42 as the text "42", and a colour of three
  // parts with an alpha of 1 added. Deactivating the cart comes last, and it can still be read by
  // its path.
  const std::vector<Case> cases = {
      {"set (/Cart).rotation [0, 0, 0]", "(/Cart).rotation", "[0, 0, 0]"},
      {"set Vehicle.tag \"Rival\"", "(/Cart).tag", "\"Rival\""},
      {"set (/Gate).name \"Door\"", "(/Door).name", "\"Door\""},
      {"set /Canvas/Label.text 42", "/Canvas/Label.text", "\"42\""},
      {"set (/Canvas/Locked).interactable true", "(/Canvas/Locked).interactable", "true"},
      {"set /Canvas/Bar.value 0.25", "/Canvas/Bar.value", "0.25"},
      {"set (/Canvas/Label).color [1, 0, 0, 0.5]", "(/Canvas/Label).color", "[1, 0, 0, 0.5]"},
      {"set (/Logo).color [0, 0, 1]", "(/Logo).color", "[0, 0, 1, 1]"},
      {"set (/Board).material.offset [0.5, 0.25]", "(/Board).material.offset", "[0.5, 0.25]"},
      {"set (/Board).material.color [0, 1, 0]", "(/Board).material.color", "[0, 1, 0, 1]"},
      {"set BoxVolume@(/Door).enabled false", "BoxVolume@(/Door).enabled", "false"},
      {"set Vehicle.active false", "(/Cart).active", "false"},
  };
  std::string script;
  for (auto& c : cases) script += c.set + "\nget " + c.get + "\n";
  auto r = run(script + "get AnimationController.flags.Open\nget AnimationController.triggers.Jump");
  ASSERT_TRUE(r.errors().empty()) << r.errors()[0].dump();
  // The answer is looked up by its path, so no two cases may read the same one.
  for (auto& c : cases) EXPECT_EQ(r.get(c.get), json::parse(c.value)) << c.set;
  // Flags and triggers that were never set read as false and 0 instead of failing.
  EXPECT_EQ(r.get("AnimationController.flags.Open"), false);
  EXPECT_EQ(r.get("AnimationController.triggers.Jump"), 0);
}

// Gate serves for most cases because its single component is a BoxVolume: it has no text, button,
// slider, image or material. The other cases cover properties that can be read but not set, values
// of the wrong type (1 is not taken for true) and malformed paths.
TEST_F(DriverTest, AMissingOrReadOnlyPropertyNamesThePathAndWhatIsMissing) {
  struct Case {
    std::string line;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"get (/Gate).text", "'(/Gate).text': object /Gate has no text"},
      {"set (/Gate).text \"x\"", "'(/Gate).text': object /Gate has no text"},
      {"set (/Gate).interactable true", "'(/Gate).interactable': object /Gate has no button"},
      {"get (/Gate).value", "'(/Gate).value': object /Gate has no slider"},
      {"set (/Gate).color [1, 1, 1]", "'(/Gate).color': object /Gate has no image or text"},
      {"get (/Gate).material", "'(/Gate).material': object /Gate has no material"},
      {"get (/Gate).nope", "'nope' is not a property of object /Gate"},
      {"get (/Gate).Vehicle", "object /Gate has no Vehicle component"},
      {"set (/Gate).shown true", "cannot set .shown of object /Gate"},
      {"set (/Gate).enabled true", "cannot set .enabled of object /Gate"},
      {"set Vehicle.shown true", "'Vehicle.shown' is not a settable field"},
      {"set (/Gate).active 1", "'(/Gate).active' takes true or false"},
      {"set (/Gate).tag 3", "'(/Gate).tag' takes a text"},
      {"set (/Board).material.texture \"sign\"", "a material sets .offset and .color"},
      {"get (/Board).material.nope", "a material has .texture, .offset and .color"},
      {"get (/Canvas).children.name", "nothing follows .children"},
      {"get Vehicle.topSpeed[0]", "[0] applies to lists and children only"},
      {"get (/Gate).", "a name must follow '.'"},
      {"get (/Gate)[x]", "index 'x' is not a number"},
      {"get Vehicle@/Cart", "expected '(' after '@'"},
  };
  std::string script;
  for (auto& c : cases) script += c.line + "\n";
  // Only the errors are kept. They come in script order, which lets the loop below match them to
  // the cases by index.
  auto errs = run(script).errors();
  ASSERT_EQ(errs.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_NE(errs[i]["error"].get<std::string>().find(cases[i].error), std::string::npos)
        << cases[i].line << " -> " << errs[i]["error"];
}

// Reading an empty reference gives null, but going through it to `.name` is an error. The half
// second of play checks that the component's frame work copes with both references empty, before
// one of them is set again.
TEST_F(DriverTest, AReferenceSetToNullReadsAsEmptyAndTheGameRuns) {
  auto r = run(R"(set SantaPosition.PlayerParent null
set SantaPosition.Santa null
get SantaPosition.PlayerParent
get SantaPosition.Santa
get SantaPosition.PlayerParent.name
run 0.5
set SantaPosition.PlayerParent (/Canvas)
get SantaPosition.PlayerParent
quit 255)");
  auto errs = r.errors();
  ASSERT_EQ(errs.size(), 1u);
  // The fifth script line is the one that reads `.name` through the empty PlayerParent.
  EXPECT_EQ(errs[0]["line"], 5);
  EXPECT_NE(errs[0]["error"].get<std::string>().find("walks through a reference that is not set"),
            std::string::npos);
  EXPECT_EQ(r.get("SantaPosition.PlayerParent"), nullptr);
  EXPECT_EQ(r.get("SantaPosition.Santa"), nullptr);
  // The same path is read twice in the script; index 1 picks the second answer, after the
  // reference was set to Canvas.
  EXPECT_EQ(r.get("SantaPosition.PlayerParent", 1), "/Canvas");
  // The code given to quit wins over the status 1 that the error would otherwise cause; 255 is the
  // highest code accepted.
  EXPECT_EQ(r.status, 255);
}

// Two seconds of play from 23:59:59 on the last day of December end at 00:00:01 on the first of
// January, so the clock has to carry into the day, month and year.
TEST_F(DriverTest, ClockAdvancesWithFramesAndQuitEndsTheRunWithItsCode) {
  auto r = run(R"(clock 2026-12-31T23:59:59
run 2
dump
quit 3
get Vehicle.tag)");
  EXPECT_EQ(r.with("dump").at(0)["dump"]["clock"], "2027-01-01T00:00:01");
  EXPECT_EQ(r.with("quit").size(), 1u);
  EXPECT_TRUE(r.with("get").empty());  // nothing runs after quit
  EXPECT_EQ(r.status, 3);
}

// Calls runDriver directly, as run() would always add the Test scene. A bad option ends with
// status 2 and a scene that cannot be found with status 1; both explain themselves on stderr, not
// as script errors.
TEST_F(DriverTest, UnknownOptionAndMissingSceneAreClearErrors) {
  DriverOptions o;
  o.dataDir = data.path();
  o.args = {"--assets", assets.path(), "--frobnicate"};
  auto r = runDriver("", o);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.stderrText.find("frobnicate"), std::string::npos);

  o.args = {"--assets", assets.path(), "--scene", "Nowhere"};
  r = runDriver("", o);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.stderrText.find("Nowhere"), std::string::npos);

  // The name `none` starts the driver without a scene: `scene` then answers null until `load`
  // brings one in, which is reported by a `loaded` answer.
  o.args = {"--assets", assets.path(), "--scene", "none"};
  r = runDriver("scene\nload Test\nscene", o);
  EXPECT_EQ(r.with("scene").at(0)["scene"], nullptr);
  EXPECT_EQ(r.with("scene").at(1)["scene"], "Test");
  EXPECT_EQ(r.with("loaded").size(), 1u);
}

// A scene that fails to load during a script is an ordinary script error: the next line still runs
// and the scene loaded before stays current.
TEST_F(DriverTest, BrokenSceneFileNamesTheFileAndLeavesTheGameRunning) {
  std::ofstream(assets / "scenes/Broken.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
  auto r = run("load Broken\nscene");
  auto errs = r.errors();
  ASSERT_EQ(errs.size(), 1u);
  // The message must hold both the file's name and the cause, so that a faulty scene can be found
  // from the error alone.
  EXPECT_NE(errs[0]["error"].get<std::string>().find("Broken.json"), std::string::npos);
  EXPECT_NE(errs[0]["error"].get<std::string>().find("unknown component type 'Nope'"), std::string::npos);
  EXPECT_EQ(r.with("scene").at(0)["scene"], "Test");
}

}  // namespace
}  // namespace sc::test

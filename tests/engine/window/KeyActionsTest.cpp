// Keys press the buttons of their actions; the controller's focus moves between buttons.
#include "engine/window/KeyActions.hpp"

#include <gtest/gtest.h>

#include "engine/core/PlayerNotice.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/SceneIndex.hpp"
#include "engine/render/UiLayout.hpp"
#include "engine/window/UiFocus.hpp"
#include "platform/PushButton.hpp"
#include "platform/Services.hpp"

namespace sc {
namespace {

// Asks which button a key action presses and where the controller focus goes, against a small
// scene parsed from JSON. A test loads the scene, binds operations and tags to its buttons, then
// queries actionButton, levelPauseButton or a UiFocus with the layout. Scene, index and layout are
// three stages: load and relayout pass the scene into the index and the index into the layout, so
// a test that shows or hides an object calls relayout before asking again. Changes to a button's
// own fields or to its tag are seen without that step.
class KeyActionsTest : public ::testing::Test {
 protected:
  KeyActionsTest() : rt("/nonexistent") {
    services().time = &rt;
    services().scenes = &rt;
    pause.name = "Pause";
    resume.name = "Resume";
    answer.name = "RecieveCall";
    exit.name = "Exit";
  }
  // The service table outlives the fixture and points at `rt`. This body runs before the members
  // are destroyed, so emptying the table here keeps the next test from finding pointers to a dead
  // runtime.
  ~KeyActionsTest() override { services() = ServiceTable{}; }

  void load(const std::string& json) {
    rt.loadFromText("Keys", json);
    relayout();
  }
  // The order matters: the layout is built from the index, so the index must take in the scene's
  // present state first.
  void relayout() {
    index.sync(rt.scene());
    layout.build(index, nullptr, 1280, 720);
  }
  // The path must name an object of the loaded scene, because the result of findPath is used
  // unchecked.
  PushButton* button(const std::string& path) { return rt.findPath(path)->find<PushButton>(); }
  // Binds the button at `path` to `m` and gives it `tag`, as the scene generator does for a key's operation.
  void bind(const std::string& path, const MethodInfo& m, const std::string& tag = "") {
    PushButton* b = button(path);
    // The binding gets the address of `m`, so callers pass the fixture's own MethodInfo members,
    // which live through the whole test body.
    b->onClick.push_back(Binding{b, &m, {}});
    // An empty tag leaves the tag from the scene text in place, and an untagged button stays
    // untagged.
    if (!tag.empty()) rt.findPath(path)->setTag(tag);
  }

  Runtime rt;
  SceneIndex index;
  UiLayout layout;
  MethodInfo pause, resume, answer, exit;
};

// PauseButton sits at the top left; CallAnswer and Other share a lower row, 400 units apart. Only
// CallAnswer has a tag from the start, and PausePanel starts inactive, which keeps Resume out of
// reach until the panel is shown.
const char* kHud = R"({"objects": [
  {"name": "PauseButton", "components": [{"type": "UiRect", "anchor": [0, 1], "offset": [60, -60], "size": [80, 80]},
                                         {"type": "PushButton"}]},
  {"name": "PausePanel", "active": false, "components": [{"type": "UiRect", "size": [500, 300], "layer": 5}],
   "children": [{"name": "Resume", "components": [{"type": "UiRect", "size": [200, 60]}, {"type": "PushButton"}]}]},
  {"name": "CallAnswer", "tag": "Answer", "components": [{"type": "UiRect", "offset": [-200, -200], "size": [200, 80]},
                                                         {"type": "PushButton"}]},
  {"name": "Other", "components": [{"type": "UiRect", "offset": [200, -200], "size": [200, 80]}, {"type": "PushButton"}]}
]})";

TEST_F(KeyActionsTest, ButtonsAreFoundByTheirTagNotByTheOperationTheyCall) {
  load(kHud);
  bind("/PauseButton", pause, "Pause");
  bind("/PausePanel/Resume", resume, "Back");
  bind("/Other", answer);
  EXPECT_EQ(actionButton(layout, KeyAction::Pause), button("/PauseButton"));
  // Resume already carries the Back tag, but its panel is inactive, so it does not count.
  EXPECT_EQ(actionButton(layout, KeyAction::Back), nullptr) << "nothing to go back from yet";
  // The tagged button, not the topmost one that merely calls the same operation.
  EXPECT_EQ(actionButton(layout, KeyAction::Answer), button("/CallAnswer"));
  EXPECT_EQ(actionButton(layout, KeyAction::Decline), nullptr);

  rt.findPath("/PausePanel")->show();
  relayout();
  EXPECT_EQ(actionButton(layout, KeyAction::Back), button("/PausePanel/Resume"));
  button("/PausePanel/Resume")->interactable = false;
  EXPECT_EQ(actionButton(layout, KeyAction::Back), nullptr) << "a button that cannot be pressed is skipped";
}

// A game put away pauses a level, but on the main menu it must not open the exit question that
// Esc (the pause action) opens there.
TEST_F(KeyActionsTest, TheLevelPauseButtonIsNeverTheMenusExit) {
  load(kHud);
  bind("/Other", exit, "Leave");
  // With no button tagged Pause, the pause action falls back to the one tagged Leave.
  // levelPauseButton has no such fallback, which is the difference this test holds on to.
  EXPECT_EQ(actionButton(layout, KeyAction::Pause), button("/Other"));
  EXPECT_EQ(levelPauseButton(layout), nullptr);
  bind("/PauseButton", pause, "Pause");
  EXPECT_EQ(levelPauseButton(layout), button("/PauseButton"));
  rt.findPath("/PauseButton")->hide();
  relayout();
  EXPECT_EQ(levelPauseButton(layout), nullptr) << "a level already ended or not begun has no pause to press";
}

TEST_F(KeyActionsTest, TheFocusStartsOnTheMainControlAndMovesToTheNearestButtonThatWay) {
  load(kHud);
  UiFocus focus;
  EXPECT_EQ(focus.current(layout), nullptr);
  // With no focus yet, a move only chooses a starting button and ignores the direction.
  focus.move(layout, 0, 1);
  EXPECT_EQ(focus.current(layout), button("/PauseButton")) << "no main control: the first in reading order";
  // focusFirst counts only when a start is being chosen, so the focus is dropped before the flag
  // is tried.
  focus.clear();
  button("/Other")->focusFirst = true;
  focus.move(layout, 0, 1);
  EXPECT_EQ(focus.current(layout), button("/Other")) << "the main control first, whichever way";
  focus.move(layout, -1, 0);
  EXPECT_EQ(focus.current(layout), button("/CallAnswer"));
  focus.move(layout, 0, -1);  // up from the bottom row, within 45 degrees: the pause button
  EXPECT_EQ(focus.current(layout), button("/PauseButton"));
  focus.move(layout, 0, -1);  // nothing further up: the focus stays
  EXPECT_EQ(focus.current(layout), button("/PauseButton"));
  focus.move(layout, -1, 0);  // nothing to the left either
  EXPECT_EQ(focus.current(layout), button("/PauseButton"));
  rt.findPath("/PauseButton")->hide();
  relayout();
  EXPECT_EQ(focus.current(layout), nullptr) << "a hidden button loses the focus";
}

TEST_F(KeyActionsTest, ADimmedButtonWithAReasonTakesTheFocusAndSaysWhyWhenPressed) {
  load(kHud);
  std::vector<std::string> told;
  // The listener is shared beyond this test and captures the local `told` by reference. It is
  // reset on the last line, since a later notice would otherwise write to a destroyed vector.
  noticeListener() = [&told](const std::string& text) { told.push_back(text); };
  PushButton* locked = button("/Other");
  locked->interactable = false;
  UiFocus focus;
  // The three steps go to PauseButton, CallAnswer and, with Other passed over, round to
  // PauseButton again.
  for (int i = 0; i < 3; ++i) focus.step(layout, 1);
  EXPECT_EQ(focus.current(layout), button("/PauseButton")) << "without a reason it is skipped";
  locked->reason = "Finish level 1 first";
  locked->focusFirst = true;
  focus.clear();
  focus.step(layout, 1);
  EXPECT_EQ(focus.current(layout), button("/PauseButton")) << "the first stop is one that can act";
  // One step back from the first button wraps to the last in reading order, which is Other now
  // that its reason makes it reachable.
  focus.step(layout, -1);
  EXPECT_EQ(focus.current(layout), locked);
  EXPECT_FALSE(locked->click());
  EXPECT_FALSE(locked->press());
  // click and press both return false, yet each reports the reason, hence two equal entries.
  EXPECT_EQ(told, (std::vector<std::string>{"Finish level 1 first", "Finish level 1 first"}));
  noticeListener() = nullptr;
}

TEST_F(KeyActionsTest, TabStepsThroughTheReachableButtonsInReadingOrderAndSkipsThoseUnderAPanel) {
  load(kHud);
  UiFocus focus;
  focus.step(layout, 1);
  EXPECT_EQ(focus.current(layout), button("/PauseButton")) << "top left first";
  focus.step(layout, 1);
  EXPECT_EQ(focus.current(layout), button("/CallAnswer"));
  focus.step(layout, 1);
  EXPECT_EQ(focus.current(layout), button("/Other"));
  focus.step(layout, 1);
  EXPECT_EQ(focus.current(layout), button("/PauseButton")) << "round again";
  focus.step(layout, -1);
  EXPECT_EQ(focus.current(layout), button("/Other"));

  // A panel over the others: only its own button can take the focus.
  std::string covered = kHud;
  const std::string plain = R"({"type": "UiRect", "size": [500, 300], "layer": 5}])";
  // The searched text must match kHud to the character: without a match find returns npos and
  // replace throws std::out_of_range.
  covered.replace(covered.find(plain), plain.size(),
                  R"({"type": "UiRect", "size": [0, 0], "layer": 5}, {"type": "Picture"}])");
  load(covered);
  rt.findPath("/PausePanel")->show();
  relayout();
  EXPECT_EQ(focus.current(layout), nullptr) << "the focused button went under the panel";
  focus.step(layout, 1);
  EXPECT_EQ(focus.current(layout), button("/PausePanel/Resume"));
  // With one reachable button, a step wraps round to the same button.
  focus.step(layout, 1);
  EXPECT_EQ(focus.current(layout), button("/PausePanel/Resume"));
}

TEST_F(KeyActionsTest, WithNothingToGoBackFromEscPausesALevelOrAsksToLeaveTheMenu) {
  load(kHud);
  bind("/Other", exit, "Leave");
  EXPECT_EQ(actionButton(layout, KeyAction::Pause), button("/Other"));
  bind("/PauseButton", pause, "Pause");
  // Resume has no tag here and its panel is hidden, so neither of the two bound buttons is taken
  // for Back.
  EXPECT_EQ(actionButton(layout, KeyAction::Back), nullptr);
}

}  // namespace
}  // namespace sc

// The keyboard's focus walked over every screen at every window size: the first stop is the
// screen's main control, the four arrows reach every button the focus may take, and no arrow
// jumps over a button lying between where it starts and where it lands.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/PanelStates.hpp"
#include "engine/window/KeyActions.hpp"
#include "engine/window/UiFocus.hpp"

namespace sc::test {
namespace {

// The main control of the screens that have an obvious one.
const std::map<std::string, std::string> kFirstStops = {
    {"MainMenu main menu", "/Canvas/MenuPanel/PlayButton"},
    {"MainMenu garage", "/Canvas/CartSelectionPanel/Select"},
    {"MainMenu modes", "/Canvas/ModeSelection/Delivery"},
    {"MainMenu delivery levels", "/Canvas/LevelSelectionPanel/Levels/Level1"},
    {"MainMenu parking levels", "/Canvas/LevelSelectionPanel2/Levels/Level1"},
    {"MainMenu exit", "/Canvas/ExitPanel/No"},
    {"MainMenu gift wheel", "/Canvas/SpinPanel/StartGift"},
    {"Scene_1 call", "/Canvas/CallPanel/Answer"},
    {"Scene_1 pause", "/Canvas/PausePanel/Resume"},
    {"Scene_1 completed", "/Canvas/CompletePanel/Next"},
    {"Scene_1 time up", "/Canvas/OverPanel/Restart"},
    {"Scene_1 skip question", "/Canvas/SkipConfirm/Box/No"},
    {"Variant main menu", "/MenuCanvas/MainPanel/PlayButton"},
    {"Variant garage", "/MenuCanvas/GaragePanel/Select"},
    {"Variant exit", "/MenuCanvas/ExitPanel/No"},
    {"Variant pause", "/GameCanvas/PausePanel/Resume"},
};

struct Span {
  float lo, hi;
};

const int kWays[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
const char* const kWayNames[4] = {"Up", "Down", "Left", "Right"};

class FocusWalkTest : public ::testing::Test, public PanelRig {
 protected:
  WindowRect rectOf(const UiElement& e) const { return *layout.rectOf(e.parts->object); }
  static std::string name(const UiElement& e) { return e.parts->object->path(); }

  // Whether `c` lies wholly between `a` and `b` along the way (dx, dy) and in the corridor
  // where their spans across that way overlap: a move from `a` to `b` would pass over it.
  static bool between(const WindowRect& a, const WindowRect& b, const WindowRect& c, int dx, int dy) {
    auto along = [&](const WindowRect& r) { return dx != 0 ? Span{r.x, r.x + r.w} : Span{r.y, r.y + r.h}; };
    auto across = [&](const WindowRect& r) { return dx != 0 ? Span{r.y, r.y + r.h} : Span{r.x, r.x + r.w}; };
    Span sa = along(a), sb = along(b), sc = along(c);
    const int sign = dx + dy;
    const bool inOrder =
        sign > 0 ? sa.hi <= sc.lo + 1 && sc.hi <= sb.lo + 1 : sb.hi <= sc.lo + 1 && sc.hi <= sa.lo + 1;
    if (!inOrder) return false;
    Span ca = across(a), cb = across(b), cc = across(c);
    float lo = std::max(ca.lo, cb.lo), hi = std::min(ca.hi, cb.hi);
    return hi - lo > 1 && std::min(hi, cc.hi) - std::max(lo, cc.lo) > 1;
  }

  // The gaps between `a` and `c` along the way (dx, dy) and across it (0 where the spans
  // overlap); false when `c` does not lie that way of `a` (its centre not past `a`'s).
  static bool gaps(const WindowRect& a, const WindowRect& c, int dx, int dy, float& along, float& across) {
    auto span = [](float lo, float len) { return Span{lo, lo + len}; };
    Span aa = dx != 0 ? span(a.x, a.w) : span(a.y, a.h), ca = dx != 0 ? span(c.x, c.w) : span(c.y, c.h);
    Span ax = dx != 0 ? span(a.y, a.h) : span(a.x, a.w), cx = dx != 0 ? span(c.y, c.h) : span(c.x, c.w);
    const int sign = dx + dy;
    if ((ca.lo + ca.hi - aa.lo - aa.hi) * static_cast<float>(sign) <= 2) return false;
    along = std::max(0.0f, sign > 0 ? ca.lo - aa.hi : aa.lo - ca.hi);
    across = std::max({0.0f, cx.lo - ax.hi, ax.lo - cx.hi});
    return true;
  }

  void walk(const std::string& what, const std::string& screen) {
    auto buttons = focusableButtons(layout);
    const UiElement* first = firstStop(layout);
    if (buttons.empty()) {
      EXPECT_EQ(first, nullptr) << what;
      return;
    }
    ASSERT_NE(first, nullptr) << what << ": nothing takes the focus";
    auto want = kFirstStops.find(screen);
    if (want != kFirstStops.end()) {
      EXPECT_EQ(name(*first), want->second) << what << ": the first stop";
    }
    std::set<const UiElement*> seen = {first};
    std::vector<const UiElement*> todo = {first};
    while (!todo.empty()) {
      const UiElement* from = todo.back();
      todo.pop_back();
      for (int w = 0; w < 4; ++w) {
        const int dx = kWays[w][0], dy = kWays[w][1];
        const UiElement* to = nextInDirection(layout, *from, dx, dy);
        if (!to) continue;
        WindowRect a = rectOf(*from), b = rectOf(*to);
        const float moved = dx != 0 ? (b.x + b.w / 2) - (a.x + a.w / 2) : (b.y + b.h / 2) - (a.y + a.h / 2);
        EXPECT_GT(moved * static_cast<float>(dx + dy), 0)
            << what << ": " << kWayNames[w] << " from " << name(*from) << " goes the other way, to "
            << name(*to);
        float along = 0, across = 0;
        gaps(a, b, dx, dy, along, across);
        // Off the line only within 45 degrees of the way asked (8 px of slack).
        EXPECT_LE(across, along + 8) << what << ": " << kWayNames[w] << " from " << name(*from)
                                     << " lands far to the side, on " << name(*to);
        for (const UiElement* c : buttons) {
          if (c == from || c == to) continue;
          if (between(a, b, rectOf(*c), dx, dy))
            ADD_FAILURE() << what << ": " << kWayNames[w] << " from " << name(*from) << " jumps over "
                          << name(*c) << " to " << name(*to);
          // Nothing that way is nearer both along the way and across it.
          float cAlong = 0, cAcross = 0;
          if (gaps(a, rectOf(*c), dx, dy, cAlong, cAcross) && cAlong < along - 1 && cAcross <= across &&
              cAcross <= cAlong + 8)
            ADD_FAILURE() << what << ": " << kWayNames[w] << " from " << name(*from) << " passes " << name(*c)
                          << ", nearer than " << name(*to);
        }
        if (seen.insert(to).second) todo.push_back(to);
      }
    }
    for (const UiElement* b : buttons)
      EXPECT_TRUE(seen.count(b)) << what << ": the arrows never reach " << name(*b) << " from "
                                 << name(*first);
  }
};

TEST_F(FocusWalkTest, EveryScreenStartsOnItsMainControlAndTheArrowsReachEveryButtonInOrder) {
  for (const PanelState& s : kStates) {
    open(s);
    const std::string screen = std::string(s.scene) + " " + s.name;
    for (const WindowSize& w : kWindows) {
      layOut(w);
      walk(screen + " at " + w.name, screen);
    }
  }
}

}  // namespace
}  // namespace sc::test

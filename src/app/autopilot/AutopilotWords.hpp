#pragma once
// The game's words the autopilot goes by, in one place: the operations its
// buttons are bound to and the type and field names it reads through the
// type registry. A game operation renamed without this table is named by
// unknownAutopilotWords (the autopilot's tests require it to name none).

#include <array>
#include <string>
#include <vector>

namespace sc {

class TypeRegistry;

struct AutopilotWords {
  // Button operations, in the order a player going for the next level
  // presses them when several are on the screen. The single-scene
  // variant's words stand beside the campaign's.
  const char* answer;                    // answers the call that starts a level
  std::array<const char*, 2> next;       // on to the next level (taking no argument)
  const char* restart;                   // plays the level again after a failure
  const char* resume;                    // only on the pause panel: a paused game is not restarted
  std::array<const char*, 3> levels;     // level buttons; the argument is the level number
  std::array<const char*, 5> menuSteps;  // from the title to a level panel
  // What the screen shows of the route, read by name.
  const char* arrowType;     // holds the guidance arrow's checkpoint...
  const char* arrowField;    // ...in this static object field
  const char* deliveryType;  // the delivery point's component (a trigger box)
};

inline constexpr AutopilotWords kAutopilotWords{
    "RecieveCall",
    {"Next", "PlayLevelComplete"},
    "Restart",
    "Resume",
    {"OnClickLevel", "OnClickLevel2", "SelectLevel"},
    {"Mode1", "SelectCart", "SelectShownCart", "Play", "Forward"},
    "PointCollection",
    "ArrowRotationTarget",
    "TriggerPathComplete",
};

/// The words of `words` that `registry` does not know (an operation no type
/// has as a method, a missing type, or a field that is not a static object),
/// each as "operation NAME", "type NAME" or "field TYPE.NAME"; empty when all are known.
std::vector<std::string> unknownAutopilotWords(const TypeRegistry& registry,
                                               const AutopilotWords& words = kAutopilotWords);

}  // namespace sc

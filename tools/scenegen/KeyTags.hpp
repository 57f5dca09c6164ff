#pragma once
// Keys press the button tagged for their action ("Back", "Pause", "Leave",
// "Answer", "Decline", "Camera", "Sound", "Recover"). The generator gives that
// tag to every button bound to one of the game's operations for a key, so
// the engine finds the button by tag alone and names no game operation.

#include <string>
#include <string_view>
#include <vector>

#include "Layout.hpp"

namespace scenegen {

struct KeyOperation {
  std::string_view method;  // the operation a button's onClick calls
  std::string_view tag;     // the key action's tag the button gets
};

/// Every operation a key presses, with the tag of its action.
const std::vector<KeyOperation>& keyOperations();
/// Tags each button of `objects` (and their children) bound to a key operation; a button already
/// tagged otherwise, or bound to operations of two actions, is an error naming `where` and its path.
void tagKeyButtons(json& objects, const std::string& where);

}  // namespace scenegen

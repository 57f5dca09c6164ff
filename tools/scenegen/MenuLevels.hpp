#pragma once
// The main menu's level buttons, made from one definition: for each mode a
// grid of buttons (number, lock picture, done mark) in its level-selection
// panel, and the lists of their paths the menu controller and the panel's
// done marks hold.

#include <string>
#include <vector>

#include "Assemble.hpp"
#include "Levels.hpp"

namespace scenegen {

/// `count` buttons Level1.. in five columns, 180 x 110 reference pixels apart from (-360, 170);
/// button n calls `call`(n) on the menu controller at `menuPath`.
std::vector<json> menuLevelButtons(int count, const std::string& menuPath, const std::string& call);

/// Adds the menu template's level markers to `fills`: both modes' buttons and their path lists.
void fillMenuLevels(Fills& fills, const LevelPlan& levels);

}  // namespace scenegen

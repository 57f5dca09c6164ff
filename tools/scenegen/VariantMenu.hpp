#pragma once
// The repeated controls of the variant's menu, made from one definition:
// the level buttons (one per level, in level order, each with its lock
// picture as its first child) and the cart list's details, one per cart.

#include <vector>

#include "Carts.hpp"
#include "SceneJson.hpp"

namespace scenegen {

/// `count` level buttons bound to the menu controller at `menuPath` (SelectLevel i, Play, clickSound).
std::vector<json> variantLevelButtons(int count, const std::string& menuPath);
/// One details label per cart (its name), all hidden; the menu shows the chosen one.
std::vector<json> variantCartDetails(const CartModels& carts);
/// Paths of `count` children named `prefix`0.. under `parent`.
json childPaths(const std::string& parent, const std::string& prefix, int count);

}  // namespace scenegen

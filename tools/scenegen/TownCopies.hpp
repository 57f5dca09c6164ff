#pragma once
// A larger town for measuring the game: the town of town.json repeated
// side by side, for benchmarks only (the build's scenes never use it).

#include <string>

#include "Layout.hpp"

namespace scenegen {

/// `doc` (the contents of town.json, `file`) with `copies` - 1 more copies of its roads, blocks, woods, light
/// rows, banners and traffic beside it to the west, each a bounds' width (scene units) further; a copy's
/// names get "_2", "_3", ... and its blocks draw their houses and trees like the block they copy. The
/// bounds grow over all copies; the first copy keeps every name and place, so the levels' routes stand.
json repeatTown(const json& doc, int copies, const std::string& file);

}  // namespace scenegen

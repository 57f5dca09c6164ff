#pragma once
#include <string>

namespace sc {

/// The game's data folder: $XDG_DATA_HOME/santa-cart, else
/// $HOME/.local/share/santa-cart (the home folder of the account when HOME is
/// unset). Not created here. Throws std::runtime_error when no home is known.
std::string defaultDataFolder();

}  // namespace sc

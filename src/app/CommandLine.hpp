#pragma once
#include <optional>
#include <string>

#include "app/Host.hpp"

namespace sc {

/// Parses the command line into host options. Returns the exit status to
/// stop with (0 after --help/--version, 2 for a bad option), or nothing to go on.
std::optional<int> parseCommandLine(int argc, char** argv, HostOptions& out);

}  // namespace sc

#pragma once
// The driver's autopilot command:
//   autopilot on|off   switches the autopilot on (it plays from wherever the
//                      game is and waits at the level's result) or off (the
//                      cart's controller input is released); prints nothing
//   autopilot          prints {"autopilot": {"on", "phase", "target",
//                      "lastPressed", "presses", "backOuts"}}; "target" and
//                      "lastPressed" are null when there is none

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sc {

class Driver;
class Autopilot;

/// Adds `autopilot` to `d`.
void registerAutopilotCommands(Driver& d, Autopilot& autopilot);
/// The `autopilot` command; throws DriverError for bad arguments.
nlohmann::json autopilotCommand(Autopilot& autopilot, const std::vector<std::string>& args);

}  // namespace sc

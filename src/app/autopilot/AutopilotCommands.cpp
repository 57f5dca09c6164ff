/*
 * Answers a driver command by reading or switching the autopilot. Registration binds the handler
 * to the Autopilot by reference, so that object must outlive the registered command. With no
 * arguments the handler returns a status snapshot as JSON; otherwise it changes the state and
 * returns null.
 */
#include "app/autopilot/AutopilotCommands.hpp"

#include "app/autopilot/Autopilot.hpp"
#include "engine/driver/Driver.hpp"

namespace sc {

using nlohmann::json;

namespace {

constexpr const char* kUsage = "autopilot [on|off]";

json textOrNull(const std::string& s) { return s.empty() ? json(nullptr) : json(s); }

}  // namespace

json autopilotCommand(Autopilot& autopilot, const std::vector<std::string>& args) {
  if (args.empty()) {
    Autopilot::Status s = autopilot.status();
    return {{"autopilot",
             {{"on", s.on},
              {"phase", s.phase},
              {"target", textOrNull(s.target)},
              {"lastPressed", textOrNull(s.lastPressed)},
              {"presses", s.presses},
              {"backOuts", s.backOuts}}}};
  }
  // args[0] exists here because the empty case returned above. Extra words show only as an
  // ellipsis: "on now" gives (not 'on ...').
  if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
    throw DriverError(std::string("usage: ") + kUsage + " (not '" + args[0] +
                      (args.size() > 1 ? " ..." : "") + "')");
  autopilot.setEnabled(args[0] == "on");
  return nullptr;
}

void registerAutopilotCommands(Driver& d, Autopilot& autopilot) {
  d.addCommand("autopilot", kUsage,
               [&autopilot](const std::vector<std::string>& a) { return autopilotCommand(autopilot, a); });
}

}  // namespace sc

#pragma once
// The driver's physics commands:
//   drive THROTTLE STEER BRAKE   sets the current cart's input as a game
//                                controller would (throttle, steer -1..1,
//                                brake 0..1), kept until changed; prints nothing
//   vehicle                      prints {"vehicle": {"cart": INDEX, "speed": UNITS_PER_S,
//                                "position": [x,y,z], "heading": DEGREES, "gear": N,
//                                "engine": "on"|"off"}}, or {"vehicle": null} when
//                                no cart is current
//   sight                        prints {"sight": {"from", "to", "near", "between": [{"path",
//                                "material"}], "faded": N, "hidden": SHARE, "crowded": SHARE}} for
//                                the drawing camera and the current cart: the shown opaque meshes on
//                                the line from past the near plane to the cart's middle (and how
//                                many more on it are drawn see-through), the share of the
//                                cart's middle and box corners something hides, and the share of a
//                                7 x 5 grid of the view's rays blocked by something drawn (past the
//                                near plane) within 4 units of the lens; {"sight": null} without a
//                                camera or a cart
// "cart" is the Vehicle's cartIndex, or when that is -1 the index of the
// cart's object among its siblings.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sc {

class Driver;
class PhysicsWorld;
class DrivingInput;
class Vehicle;

/// Adds `drive`, `vehicle` and `sight` to `d`.
void registerPhysicsCommands(Driver& d, PhysicsWorld& w, DrivingInput& in);
/// The `drive` command; throws DriverError for bad arguments.
nlohmann::json driveCommand(DrivingInput& in, const std::vector<std::string>& args);
/// The `sight` command; throws DriverError for bad arguments.
nlohmann::json sightCommand(const std::vector<std::string>& args);
/// The `vehicle` report of `v` (null: no current vehicle).
nlohmann::json vehicleReport(const Vehicle* v);

}  // namespace sc

#include "engine/physics/GroundPlane.hpp"

namespace sc {

SC_REGISTER(GroundPlane) {}

}  // namespace sc

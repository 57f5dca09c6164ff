/*
 * Shows the assigned hint whenever this component is activated.
 */
#include "level/RouteHint.hpp"

#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

void RouteHint::onActivate() { sc::show(SC_GIVEN(Hint)); }

SC_REGISTER(RouteHint) { SC_FIELD(Hint); }

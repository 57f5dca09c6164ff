/*
 * Answers the engine's option queries from the stored settings, with table defaults for unwritten
 * or out-of-range values; without a store, setMapShown does nothing.
 */
#include "menu/StoredOptions.hpp"

#include "menu/SettingsPanel.hpp"
#include "platform/Services.hpp"

bool StoredOptions::mapShown() const { return SettingsPanel::switchedOn("ShowMap"); }

void StoredOptions::setMapShown(bool shown) {
  if (sc::services().store) sc::store().writeInt("ShowMap", shown ? 1 : 0);
}

bool StoredOptions::mapNorthUp() const { return SettingsPanel::switchedOn("MapNorthUp"); }

bool StoredOptions::steeringInverted() const { return SettingsPanel::switchedOn("InvertSteering"); }

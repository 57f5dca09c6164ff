/*
 * Requests a fixed resolution from the screen service on first run.
 */
#include "core/StartingResolution.hpp"

#include "platform/Services.hpp"

void StartingResolution::onFirstRun() { sc::screen().requestResolution(1280, 720, false); }

SC_REGISTER(StartingResolution) {}

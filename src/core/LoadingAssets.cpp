/*
 * Schedules a method by its registered name, which then switches scenes.
 */
#include "core/LoadingAssets.hpp"

#include "platform/Services.hpp"

void LoadingAssets::onCreate() { schedule("Load", 1.0f); }

void LoadingAssets::Load() { sc::scenes().load("Load"); }

SC_REGISTER(LoadingAssets) { SC_METHOD(Load); }

#include "core/LoadMenu.hpp"

#include "platform/Services.hpp"

// "Load" is entered only from the start-up scene, so this goes out once per launch.
void LoadMenu::onCreate() { sc::analytics().customEvent("Version 16"); }

void LoadMenu::onFirstRun() { sc::scenes().load("MainMenu"); }

SC_REGISTER(LoadMenu) {}

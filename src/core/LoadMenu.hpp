#pragma once
// The loading scene's component: marks the build in analytics and opens the menu.

#include "platform/Component.hpp"

class LoadMenu : public sc::Component {
  SC_COMPONENT(LoadMenu)
 public:
  void onCreate() override;
  void onFirstRun() override;
};

#pragma once
// The start-up scene's component: moves on to the loading scene after 1 s.

#include "platform/Component.hpp"

class LoadingAssets : public sc::Component {
  SC_COMPONENT(LoadingAssets)
 public:
  void onCreate() override;

  /// Loads scene "Load" (run by name 1 s after creation).
  void Load();
};

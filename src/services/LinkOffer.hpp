#pragma once
// Sits on a button that opens a web page (a store page, the developer's page, another app's
// page): when the address it would open leads nowhere in this build (a placeholder or missing
// address in the settings), the button is not offered: it is dimmed, and a press says so.

#include "platform/Component.hpp"

class LinkOffer : public sc::Component {
  SC_COMPONENT(LinkOffer)
 public:
  void onCreate() override;

  /// What a dimmed link button says when pressed.
  static constexpr const char* kUnavailable = "Not available in this version";
};

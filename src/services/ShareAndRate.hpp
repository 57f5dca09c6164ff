#pragma once
// Shares a link through a chooser and pays 50 coins per press while online.

#include <string>

#include "platform/Component.hpp"
#include "platform/Routine.hpp"

class ShareAndRate : public sc::Component {
  SC_COMPONENT(ShareAndRate)
 public:
  std::string subject;  // subject of the shared text
  std::string URL;      // the link to share

  /// Online only: +50 coins, then the chooser share; refreshes the menu's coins.
  void OnAndroidTextSharingClick();
  /// Routine: at the end of the frame, sends `URL` through a "Share Via" chooser.
  sc::Routine ShareAndroidText();
};

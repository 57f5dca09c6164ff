#pragma once
// Screenshot share from a single button.

#include <string>

#include "platform/Component.hpp"
#include "platform/Routine.hpp"

class ShareButtonScript : public sc::Component {
  SC_COMPONENT(ShareButtonScript)
 public:
  bool isProcessing = false;  // a capture is under way
  std::string message;        // message sent with the picture

  /// Captures and shares the screen unless a capture is under way.
  void ButtonShare();
  /// Capture routine (share::captureAndShare).
  sc::Routine ShareScreenshot();
};

/*
 * Starts the common capture routine from one button; isProcessing, which that routine sets and
 * clears, makes presses during a capture do nothing.
 */
#include "services/ShareButtonScript.hpp"

#include "services/AndroidShare.hpp"

void ShareButtonScript::ButtonShare() {
  if (!isProcessing) startRoutine(ShareScreenshot());
}

sc::Routine ShareButtonScript::ShareScreenshot() { return share::captureAndShare(isProcessing, message); }

SC_REGISTER(ShareButtonScript) {
  SC_FIELD(isProcessing);
  SC_FIELD(message);
  SC_METHOD(ButtonShare);
  SC_METHOD(ShareScreenshot);
}

/*
 * Captures the screen at the end of a frame and sends the picture, with `isProcessing` blocking a
 * second capture meanwhile.
 */
#include "services/ShareButtonScript.hpp"

#include "platform/Services.hpp"
#include "services/AndroidShare.hpp"

void ShareButtonScript::ButtonShare() {
  if (!isProcessing) startRoutine(ShareScreenshot());
}

sc::Routine ShareButtonScript::ShareScreenshot() {
  isProcessing = true;
  co_await sc::wait::endOfFrame();
  std::string path = share::saveScreenshot();
  // An empty path means the file could not be written; in the editor nothing is sent.
  if (!path.empty() && !sc::app().inEditor()) share::sendPicture(path, message);
  isProcessing = false;
}

SC_REGISTER(ShareButtonScript) {
  SC_FIELD(isProcessing);
  SC_FIELD(message);
  SC_METHOD(ButtonShare);
  SC_METHOD(ShareScreenshot);
}

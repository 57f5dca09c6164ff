/*
 * Shares a screenshot without its own buttons in the picture: ButtonShare makes them transparent,
 * and the routine captures, sends and then restores them. `isProcessing` keeps a second press from
 * starting another capture.
 */
#include "services/Share.hpp"

#include "platform/Picture.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "services/AndroidShare.hpp"

void Share::setButtonsAlpha(float alpha) {
  for (sc::SceneObject* b : Buttons) {
    sc::Picture* image = b ? b->find<sc::Picture>() : nullptr;
    if (!image) continue;
    Colour = image->color;
    Colour.a = alpha;
    image->color = Colour;
  }
}

void Share::ButtonShare() {
  setButtonsAlpha(0);
  if (buttonShare) buttonShare->setEnabled(false);
  if (!isProcessing) startRoutine(ShareScreenshot());
}

sc::Routine Share::ShareScreenshot() {
  isProcessing = true;
  // Lets the frame with the hidden buttons be drawn before the capture reads the screen.
  co_await sc::wait::endOfFrame();
  std::string path = share::saveScreenshot();
  if (!path.empty() && !sc::app().inEditor()) share::sendPicture(path, mensaje);
  isProcessing = false;
  // Also reached when the file could not be written, so the buttons come back either way.
  if (buttonShare) buttonShare->setEnabled(true);
  setButtonsAlpha(1);
}

SC_REGISTER(Share) {
  SC_FIELD(isProcessing);
  SC_FIELD(buttonShare);
  SC_FIELD(mensaje);
  SC_FIELD(Buttons);
  SC_FIELD(ButtonImage);
  SC_FIELD(ShareButtonImage);
  SC_FIELD(Colour);
  SC_METHOD(ButtonShare);
  SC_METHOD(ShareScreenshot);
}

/*
 * Hides the listed buttons, shares a screenshot, then shows them again. ButtonShare hides them
 * before it starts the routine, so the capture at the end of the frame lacks them; the callback
 * given to captureAndShare restores them even when saving fails.
 */
#include "services/Share.hpp"

#include "platform/Picture.hpp"
#include "platform/SceneObject.hpp"
#include "services/AndroidShare.hpp"

void Share::setButtonsAlpha(float alpha) {
  for (sc::SceneObject* b : Buttons) {
    sc::Picture* image = b ? b->find<sc::Picture>() : nullptr;
    if (!image) continue;
    Colour = image->color;
    // Only the alpha changes; the picture keeps its own red, green and blue.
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
  // The buttons come back once the picture is out (or saved, in the editor).
  return share::captureAndShare(isProcessing, mensaje, [this] {
    if (buttonShare) buttonShare->setEnabled(true);
    setButtonsAlpha(1);
  });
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

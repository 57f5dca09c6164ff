#pragma once
// Screenshot share that hides the listed buttons for the capture.

#include <string>
#include <vector>

#include "platform/Asset.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Routine.hpp"

namespace sc {
class Picture;
class SceneObject;
}  // namespace sc

class Share : public sc::Component {
  SC_COMPONENT(Share)
 public:
  bool isProcessing = false;              // a capture is under way
  sc::Picture* buttonShare = nullptr;     // the share button's image, disabled during the capture
  std::string mensaje;                    // message sent with the picture
  std::vector<sc::SceneObject*> Buttons;  // made invisible during the capture
  sc::Texture* ButtonImage = nullptr;
  sc::Texture* ShareButtonImage = nullptr;
  sc::Color Colour;  // working colour for recolouring `Buttons`

  /// Hides the buttons, then captures and shares the screen.
  void ButtonShare();
  /// Capture routine (share::captureAndShare), then the buttons back.
  sc::Routine ShareScreenshot();

 private:
  void setButtonsAlpha(float alpha);
};

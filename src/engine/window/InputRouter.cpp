/*
 * Turns SDL's events into button presses and driving input. pumpEvents() empties the queue through
 * handle(), which sends mouse and fingers to pointerDown() and pointerUp() in drawable pixels,
 * keys to key() and controllers to pad(). Held driving controls live in members that are changed
 * first and then pushed to the driving input as a whole set. Keyboard and controller share one
 * button focus: while it is shown, the arrows and the A button act on buttons instead of the cart.
 * The hooks and the driving input may be absent and are tested before use.
 */
#include "engine/window/InputRouter.hpp"

#include <SDL.h>

#include <cmath>
#include <limits>

#include "engine/physics/DrivingInput.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/RoadMap.hpp"
#include "engine/window/GlScreen.hpp"
#include "engine/window/KeyActions.hpp"
#include "engine/window/SdlWindow.hpp"
#include "platform/Services.hpp"
#include "platform/PlayerOptions.hpp"
#include "platform/Vehicle.hpp"

namespace sc {

namespace {

// Finger ids are masked to 63 bits and so are zero or more; the lowest int64 value can't clash
// with one.
constexpr int64_t kMousePointer = std::numeric_limits<int64_t>::min();

// SDL's axis runs from -32768 to 32767, so the lowest value would give slightly less than -1
// without the limit.
float axisValue(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }

}  // namespace

InputRouter::InputRouter(SdlWindow& window, Renderer& renderer, GlScreen& screen, DrivingInput* drive,
                         Hooks hooks)
    : window_(window), renderer_(renderer), screen_(screen), drive_(drive), hooks_(std::move(hooks)) {
  // Opens the controllers already plugged in. The map is keyed by instance id, not by the index i,
  // because a removal event names the controller by its instance id.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* c = SDL_GameControllerOpen(i))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
}

InputRouter::~InputRouter() {
  for (auto& [id, c] : pads_) SDL_GameControllerClose(c);
}

// Fixed text, not built from the bindings: a key or button changed in key() or pad() has to be
// changed here by hand.
std::string InputRouter::keyHints() {
  return "Arrows or W A S D: drive     Space: brake\n"
         "Esc: pause, back     Enter: answer the call     Backspace: decline\n"
         "Tab: choose a button, arrows move, Enter presses\n"
         "C: camera     M: sound     R: recover a stuck cart     F11: full screen     F12: screenshot\n"
         "Controller: stick steers, RT/LT drive, D-pad, LB/RB and A press buttons, B back, Start pause, X "
         "recover";
}

// Mouse positions come in window units, while the layout is hit in drawable pixels. At x = 100, a
// window 800 wide with a drawable 1600 wide gives 200. A width of 0 passes x through, which avoids
// a division by zero.
float InputRouter::toDrawableX(float x) const {
  int ww = window_.windowWidth();
  return ww > 0 ? x * static_cast<float>(window_.drawableWidth()) / static_cast<float>(ww) : x;
}

float InputRouter::toDrawableY(float y) const {
  int wh = window_.windowHeight();
  return wh > 0 ? y * static_cast<float>(window_.drawableHeight()) / static_cast<float>(wh) : y;
}

void InputRouter::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

PushButton* InputRouter::pointerDown(int64_t id, float x, float y) {
  // An id that is still held gets its old press ended first, so a new press can't overwrite the
  // entry and leave the old button held.
  if (pointers_.count(id)) pointerUp(id, x, y);
  // The overlay is asked before the layout; when it takes the point, no button below it is
  // pressed.
  if (hooks_.overlay && hooks_.overlay(x, y)) return nullptr;
  UiLayout::Hit hit = renderer_.layout().hitTest(x, y);
  if (!hit.button || !hit.button->press()) return nullptr;
  // Recorded after press() has accepted, so the lift of a refused press finds no entry and is
  // ignored.
  pointers_[id] = hit.button;
  focus_.clear();
  if (hooks_.pressed) hooks_.pressed();
  return hit.button;
}

void InputRouter::pointerUp(int64_t id, float x, float y) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  PushButton* b = it->second.get();
  // Erased before the search below, or this pointer would count as another one holding the button.
  pointers_.erase(it);
  if (!b) return;  // the button went away with its scene
  // Another finger may still hold the same button: it stays held until the last one lifts.
  for (auto& [other, held] : pointers_)
    if (held.get() == b) return;
  // The lift position decides what release() is told; a button without an object counts as lifted
  // outside.
  bool inside = b->object() && renderer_.layout().contains(b->object(), x, y);
  b->release(inside);
}

// Lets go of the held buttons and the keyboard's driving keys. It runs when the window loses
// focus, since the key and button releases may then go to another window and leave the controls
// stuck.
void InputRouter::releaseAll() {
  // The map is taken over before the loop, so code that release() sets off finds no pointer held.
  // The clear() is needed because a moved-from map has no guaranteed content.
  auto held = std::move(pointers_);
  pointers_.clear();
  for (auto& [id, ref] : held)
    if (PushButton* b = ref.get()) b->release(false);
  if (PushButton* b = padPressed_.get()) b->release(false);
  padPressed_ = nullptr;
  up_ = down_ = left_ = right_ = brake_ = false;
  pushKeyboard();
}

void InputRouter::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      if (hooks_.quit) hooks_.quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        renderer_.setSize(window_.drawableWidth(), window_.drawableHeight());
        renderer_.relayout();
        // SDL sends SIZE_CHANGED for changes made by the program too, and RESIZED for those from
        // outside. The size is still compared with the last one the game asked for, so that its
        // own request coming back isn't taken for the person's choice.
        if (e.window.event == SDL_WINDOWEVENT_RESIZED &&
            !screen_.expectedSize(e.window.data1, e.window.data2))
          screen_.personChose();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        releaseAll();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches, marked with this id; they are skipped because
      // the finger events below already handle the touch.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointerDown(kMousePointer, toDrawableX(static_cast<float>(e.button.x)),
                    toDrawableY(static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointerUp(kMousePointer, toDrawableX(static_cast<float>(e.button.x)),
                  toDrawableY(static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN:
      // Finger positions are fractions of the window, so they scale straight to drawable pixels:
      // 0.5 of 1600 is 800. The mask clears the sign bit to keep the id apart from the mouse's.
      pointerDown(static_cast<int64_t>(e.tfinger.fingerId) & std::numeric_limits<int64_t>::max(),
                  e.tfinger.x * static_cast<float>(window_.drawableWidth()),
                  e.tfinger.y * static_cast<float>(window_.drawableHeight()));
      break;
    case SDL_FINGERUP:
      // Needs the same mask as the press, or the id would not find its entry.
      pointerUp(static_cast<int64_t>(e.tfinger.fingerId) & std::numeric_limits<int64_t>::max(),
                e.tfinger.x * static_cast<float>(window_.drawableWidth()),
                e.tfinger.y * static_cast<float>(window_.drawableHeight()));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e, e.type == SDL_KEYDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      pad(e);
      break;
    default:
      break;
  }
}

void InputRouter::pushKeyboard() {
  if (drive_) drive_->setKeyboard(up_, down_, left_, right_, brake_);
}

void InputRouter::pushPad() {
  if (drive_) drive_->setPad(stickX_, rightTrigger_, leftTrigger_, padBrake_);
}

// Does nothing when the current layout has no button for the action, so a key works just where its
// button is on the screen.
void InputRouter::pressAction(int action) {
  if (PushButton* b = actionButton(renderer_.layout(), static_cast<KeyAction>(action))) b->click();
}

// Returns true when the key was used for the focus; on false, key() goes on to treat it as a
// driving key. W A S D are not tested here, so they drive even while the focus is shown.
bool InputRouter::moveFocus(int k, bool repeat) {
  const UiLayout& layout = renderer_.layout();
  if (k != SDLK_UP && k != SDLK_DOWN && k != SDLK_LEFT && k != SDLK_RIGHT) return false;
  if (!focus_.current(layout)) {
    // With no cart to drive (a menu, the pause panel, a ringing call) an arrow shows the focus.
    // (Not a held key's repeats: the call that stops the cart does not take over the steering.)
    const Vehicle* cart = Vehicle::current.get();
    // With the engine on, the arrow is left to the steering.
    if (repeat || (cart && cart->engineOn())) return false;
    // A move without direction asks for a first focus. If the layout still has none, the arrow
    // falls through to driving.
    focus_.move(layout, 0, 0);
    return focus_.current(layout) != nullptr;
  }
  switch (k) {
    case SDLK_UP:
      focus_.move(layout, 0, -1);
      break;
    case SDLK_DOWN:
      focus_.move(layout, 0, 1);
      break;
    case SDLK_LEFT:
      focus_.move(layout, -1, 0);
      break;
    case SDLK_RIGHT:
      focus_.move(layout, 1, 0);
      break;
    default:
      return false;
  }
  // True even if the focus found nowhere to go, so an arrow doesn't start to drive at the edge of
  // a menu.
  return true;
}

// Goes back where the layout offers it, and otherwise pauses. The controller's Start tries the
// same two in the opposite order.
void InputRouter::back() {
  if (PushButton* b = actionButton(renderer_.layout(), KeyAction::Back))
    b->click();
  else
    pressAction(static_cast<int>(KeyAction::Pause));
}

// The focus may take key presses but not releases: an arrow held for driving before the focus
// appeared still clears its flag when it is let go.
void InputRouter::key(const SDL_Event& e, bool down) {
  SDL_Keycode k = e.key.keysym.sym;
  // Once Tab has shown the focus, the arrow keys move it instead of driving.
  if (down && moveFocus(k, e.key.repeat != 0)) return;
  bool* held = nullptr;
  switch (k) {
    case SDLK_UP:
    case SDLK_w:
      held = &up_;
      break;
    case SDLK_DOWN:
    case SDLK_s:
      held = &down_;
      break;
    case SDLK_LEFT:
    case SDLK_a:
      held = &left_;
      break;
    case SDLK_RIGHT:
    case SDLK_d:
      held = &right_;
      break;
    case SDLK_SPACE:
      held = &brake_;
      break;
    default:
      break;
  }
  if (held) {
    // Repeats of a held key, and releases of an arrow that the focus had taken, change nothing and
    // are not pushed.
    if (*held != down) {
      *held = down;
      pushKeyboard();
    }
    return;
  }
  // From here on a press acts once; without this, holding F11 would keep switching full screen.
  if (!down || e.key.repeat) return;
  const UiLayout& layout = renderer_.layout();
  switch (k) {
    case SDLK_ESCAPE:
      back();
      break;
    case SDLK_TAB:
      focus_.step(layout, (e.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // A shown focus comes before the call: Enter answers when no button has the focus.
      if (PushButton* f = focus_.current(layout))
        f->click();
      else if (PushButton* b = actionButton(layout, KeyAction::Answer))
        b->click();
      break;
    case SDLK_BACKSPACE:
      pressAction(static_cast<int>(KeyAction::Decline));
      break;
    case SDLK_c:
      pressAction(static_cast<int>(KeyAction::Camera));
      break;
    case SDLK_m:
      pressAction(static_cast<int>(KeyAction::Sound));
      break;
    case SDLK_r:
      pressAction(static_cast<int>(KeyAction::Recover));
      break;
    case SDLK_n:
      RoadMap::toggle();
      break;  // the player's choice to show the small map
    case SDLK_F11:
      // Laid out for the new size at once: without a window manager no resize event may follow.
      screen_.setFullScreen(!window_.fullscreen());
      renderer_.setSize(window_.drawableWidth(), window_.drawableHeight());
      renderer_.relayout();
      break;
    case SDLK_F12:
      if (hooks_.screenshot) hooks_.screenshot();
      break;
    default:
      break;
  }
}

void InputRouter::pad(const SDL_Event& e) {
  const UiLayout& layout = renderer_.layout();
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // In this event `which` is a device index, but in the removal event it is an instance id,
      // hence the conversion for the key.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      // The open controllers share one set of stick, trigger and brake values. They are zeroed
      // when the last one goes, so a trigger held while unplugging doesn't keep driving the cart.
      if (pads_.empty()) {
        stickX_ = rightTrigger_ = leftTrigger_ = 0;
        padBrake_ = false;
        if (drive_) drive_->clearPad();
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // An axis other than the left stick's x and the triggers leaves without a push. A stick
      // fully left reads -1, or 1 with the steering inverted.
      float v = axisValue(e.caxis.value);
      // The player's option to invert the steering turns the stick round.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stickX_ = services().options && services().options->steeringInverted() ? -v : v;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        rightTrigger_ = std::max(0.0f, v);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        leftTrigger_ = std::max(0.0f, v);
      else
        break;
      // Driving hides the button focus.
      if (std::fabs(stickX_) > 0.5f || rightTrigger_ > 0.3f || leftTrigger_ > 0.3f) focus_.clear();
      // Pushed below those limits too: a stick at 0.2 steers while the focus stays.
      pushPad();
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      // The D-pad doesn't drive, so it moves the focus without the engine check that the arrow
      // keys go through.
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          focus_.move(layout, 0, -1);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          focus_.move(layout, 0, 1);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          focus_.move(layout, -1, 0);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          focus_.move(layout, 1, 0);
          break;
        case SDL_CONTROLLER_BUTTON_A:
          // A presses the focused button, or brakes when there is none. The choice is made on the
          // way down and remembered, because steering may clear the focus before A is let go.
          if (PushButton* f = focus_.current(layout)) {
            if (f->press()) padPressed_ = f;
          } else {
            padBrake_ = true;
            pushPad();
          }
          break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
          focus_.step(layout, -1);
          break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          focus_.step(layout, 1);
          break;
        case SDL_CONTROLLER_BUTTON_B:
          back();
          break;
        case SDL_CONTROLLER_BUTTON_START:
          if (PushButton* b = actionButton(layout, KeyAction::Pause))
            b->click();
          else
            pressAction(static_cast<int>(KeyAction::Back));
          break;
        case SDL_CONTROLLER_BUTTON_Y:
          pressAction(static_cast<int>(KeyAction::Camera));
          break;
        case SDL_CONTROLLER_BUTTON_BACK:
          pressAction(static_cast<int>(KeyAction::Sound));
          break;
        case SDL_CONTROLLER_BUTTON_X:
          pressAction(static_cast<int>(KeyAction::Recover));
          break;
        default:
          break;
      }
      break;
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        // There is no pointer that could slide off, so the release counts as inside. The reference
        // gives null if the button has gone meanwhile.
        if (PushButton* b = padPressed_.get()) b->release(true);
        padPressed_ = nullptr;
        if (padBrake_) {
          padBrake_ = false;
          pushPad();
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace sc

/*
 * Adds text commands to the driver that act on the running window and report on it as JSON. Click,
 * finger, key and resize build SDL events and send them through the ordinary event queue, so they
 * reach the input router the way real input does. The other commands read the renderer's layout
 * and counters or the input focus. Arguments and replies count in drawable pixels, and each
 * handler converts them to the units its SDL event expects. A malformed call throws DriverError
 * with the usage text.
 */
#include "engine/window/WindowCommands.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/driver/Driver.hpp"
#include "engine/driver/DriverPaths.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/WorldPass.hpp"
#include "engine/window/InputRouter.hpp"
#include "engine/window/KeyActions.hpp"
#include "engine/window/SdlWindow.hpp"
#include "platform/TextLabel.hpp"

namespace sc {

using nlohmann::json;

namespace {

// A point in window pixels: far off-window points are still points, but stay rounding-safe.
constexpr double kMaxPixel = 1e6;

// Both axes share this range. A limit of 1e6 is well inside what a float holds exactly as a whole
// number and what the Sint32 mouse fields can take.
float pixel(const std::string& s, const char* what) {
  return static_cast<float>(numberArg(s, what, -kMaxPixel, kMaxPixel));
}

// Takes off one outer pair of parentheses: "(/A/B)" gives "/A/B", "()" gives an empty string, and
// a lone "(" comes back unchanged.
std::string unwrap(const std::string& s) {
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') return s.substr(1, s.size() - 2);
  return s;
}

json rectJson(const WindowRect& r) { return json::array({r.x, r.y, r.w, r.h}); }

// Pushes events as the window system would deliver them and lets the input take them now.
void deliver(InputRouter& input, SDL_Event& e) {
  // SDL returns 1 for a queued event, 0 for one dropped by an event filter and a negative number
  // on error, so only an error throws here.
  if (SDL_PushEvent(&e) < 0) throw DriverError(std::string("the window took no event: ") + SDL_GetError());
  input.pumpEvents();
}

// What the window commands act on.
struct WindowParts {
  // References, not owners: the struct can be shared among the commands, but the window, renderer
  // and input must outlive it.
  SdlWindow& window;
  Renderer& renderer;
  InputRouter& input;
};

json clickCommand(const WindowParts& p, const std::vector<std::string>& a) {
  if (a.size() != 2) throw DriverError("usage: click X Y");
  float x = pixel(a[0], "X"), y = pixel(a[1], "Y");
  // The hit test and the two answers taken from it come before the press, because the click itself
  // may hide the button or change the layout.
  UiLayout::Hit hit = p.renderer.layout().hitTest(x, y);
  std::string path = hit.button && hit.button->object() ? hit.button->object()->path() : "";
  bool clickable = hit.button && hit.button->clickable();
  // Window units: the same as drawable pixels unless the display scales.
  float kx =
      static_cast<float>(p.window.windowWidth()) / static_cast<float>(std::max(1, p.window.drawableWidth()));
  // Mouse events count in window units. With a window 1280 wide and a drawable 2560 wide the
  // factor is 0.5, so x = 300 is sent as 150. The max with 1 keeps a drawable of size zero from
  // dividing by zero.
  float ky = static_cast<float>(p.window.windowHeight()) /
             static_cast<float>(std::max(1, p.window.drawableHeight()));
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(p.window.sdl());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(std::lround(x * kx));
  e.button.y = static_cast<Sint32>(std::lround(y * ky));
  deliver(p.input, e);
  // The same event is reused, so the release carries the position of the press. Each half is
  // delivered on its own, so the input has handled the press before the release is queued.
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  deliver(p.input, e);
  // "button" is null when nothing was hit; "clicked" tells whether the button found there was
  // clickable just before the press.
  return {{"click", json::array({x, y})},
          {"button", path.empty() ? json(nullptr) : json(path)},
          {"clicked", clickable}};
}

json fingerCommand(const WindowParts& p, const std::vector<std::string>& a) {
  if (a.size() != 4 || (a[0] != "down" && a[0] != "move" && a[0] != "up"))
    throw DriverError("usage: finger down|move|up ID X Y");
  // The caller picks the ID and repeats it for the down, moves and up of one touch; different IDs
  // make several fingers at once.
  int64_t id = wholeArg(a[1], "ID", 0, INT32_MAX);
  float x = pixel(a[2], "X"), y = pixel(a[3], "Y");
  SDL_Event e{};
  e.type = a[0] == "down" ? SDL_FINGERDOWN : a[0] == "up" ? SDL_FINGERUP : SDL_FINGERMOTION;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = static_cast<SDL_FingerID>(id);
  // SDL gives finger positions as a share of the window, not in pixels: x = 320 on a drawable 1280
  // wide is sent as 0.25.
  e.tfinger.x = x / static_cast<float>(std::max(1, p.window.drawableWidth()));
  e.tfinger.y = y / static_cast<float>(std::max(1, p.window.drawableHeight()));
  e.tfinger.pressure = a[0] == "up" ? 0.0f : 1.0f;
  e.tfinger.windowID = SDL_GetWindowID(p.window.sdl());
  deliver(p.input, e);
  return {{"finger", a[0]}, {"held", p.input.held()}};
}

// With a name alone the key goes down and straight up again. With "down" it is left pressed until
// a later "up", so a script can hold it across other commands.
json keyCommand(const WindowParts& p, const std::vector<std::string>& a) {
  if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1] != "down" && a[1] != "up"))
    throw DriverError("usage: key NAME [down|up]");
  SDL_Keycode k = SDL_GetKeyFromName(a[0].c_str());
  if (k == SDLK_UNKNOWN)
    throw DriverError("'" + a[0] + "' names no key (SDL key names: Escape, Return, Up, C, ...)");
  auto send = [&](bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    // The scancode is looked up from the keycode under the current keyboard layout, so code
    // reading either field sees the same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    e.key.windowID = SDL_GetWindowID(p.window.sdl());
    deliver(p.input, e);
  };
  if (a.size() == 1 || a[1] == "down") send(true);
  if (a.size() == 1 || a[1] == "up") send(false);
  return nullptr;
}

json resizeCommand(const WindowParts& p, const std::vector<std::string>& a) {
  if (a.size() != 2) throw DriverError("usage: resize W H");
  int w = static_cast<int>(wholeArg(a[0], "W", 160, 16384)),
      h = static_cast<int>(wholeArg(a[1], "H", 120, 16384));
  // This only asks for the size; the system may apply it later or choose another one.
  p.window.setSize(w, h);
  // The window system answers with a resize; wait for it, up to 3 s on a busy machine.
  for (int i = 0; i < 600 && (p.window.drawableWidth() != w || p.window.drawableHeight() != h); ++i) {
    // Pumping in each round lets the system's own resize events in. After 600 rounds of 5 ms the
    // loop gives up without an error, and the reply shows the size actually reached.
    SDL_Delay(5);
    p.input.pumpEvents();
  }
  // Sent even when the loop ended at once because the size already matched, so the input sees a
  // resize event for every call. Its data is in window units, while the reply is in drawable
  // pixels.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_RESIZED;
  e.window.windowID = SDL_GetWindowID(p.window.sdl());
  e.window.data1 = p.window.windowWidth();
  e.window.data2 = p.window.windowHeight();
  deliver(p.input, e);
  return {{"resize", json::array({p.window.drawableWidth(), p.window.drawableHeight()})}};
}

json whereCommand(const WindowParts& p, const std::vector<std::string>& a) {
  if (a.size() != 1) throw DriverError("usage: where PATH");
  const std::string inner = unwrap(a[0]);
  // A path starting with "/" is put back in parentheses for the resolver, so "/A/B" and "(/A/B)"
  // mean the same; any other reference goes through as typed.
  PathValue v = resolveRef(!inner.empty() && inner.front() == '/' ? "(" + inner + ")" : a[0]);
  if (!v.object) throw DriverError("'" + a[0] + "' names no object");
  // An object without a rectangle in the layout is still an answer: its path comes back with a
  // null rect.
  auto r = p.renderer.layout().rectOf(v.object);
  return {{"where", v.object->path()}, {"rect", r ? rectJson(*r) : json(nullptr)}};
}

json buttonsCommand(const WindowParts& p, const std::vector<std::string>& a) {
  if (!a.empty()) throw DriverError("usage: buttons");
  json list = json::array();
  // Worked out once before the loop; both lists point at elements of the same layout, so comparing
  // pointers is enough to match them.
  auto reachable = reachableButtons(p.renderer.layout());
  for (const UiElement* e : clickableButtons(p.renderer.layout())) {
    json calls = json::array();
    for (const Binding& b : e->parts->button->onClick)
      if (b.method) calls.push_back(b.method->name);
    auto r = p.renderer.layout().rectOf(e->parts->object);
    bool open = std::find(reachable.begin(), reachable.end(), e) != reachable.end();
    list.push_back({{"path", e->parts->object->path()},
                    {"rect", r ? rectJson(*r) : json(nullptr)},
                    {"calls", calls},
                    {"reachable", open}});
  }
  return {{"buttons", list}};
}

// Every text on screen at the size it is drawn: the size asked for at this window's scale, made
// smaller where the text would not fit its box, as the UI pass lays it out.
json textsCommand(const WindowParts& p, const std::vector<std::string>& a) {
  if (!a.empty()) throw DriverError("usage: texts");
  const UiLayout& layout = p.renderer.layout();
  json list = json::array();
  for (const UiElement& e : layout.elements()) {
    const TextLabel* t = e.parts->text;
    // Skips what leaves nothing to see: no label, a disabled one, empty text or a fully
    // transparent colour.
    if (!t || !t->enabled() || t->text.empty() || t->color.a <= 0) continue;
    const FontFace* face = FontLibrary::shared().face(t->bold);
    if (!face) continue;
    float sx = std::max(1e-3f, e.toScreen.scaleX());
    // Size 20 at layout scale 1.5 and element scale 1 asks for 30 px; the result never goes below
    // 4. The floor on sx keeps a scale of zero or less from reaching the box sizes.
    int px = std::max(4, static_cast<int>(std::lround(t->size * layout.scale() * sx)));
    float boxW = std::round(e.half.x * 2 * sx), boxH = std::round(e.half.y * 2 * sx);
    TextLayout laid = layoutText(*face, FontLibrary::shared().atlas(), t->text, px, boxW, boxH, t->align);
    auto r = layout.rectOf(e.parts->object);
    list.push_back({{"path", e.parts->object->path()},
                    {"text", t->text},
                    {"px", laid.pixelHeight},
                    {"rect", r ? rectJson(*r) : json(nullptr)}});
  }
  return {{"texts", list}};
}

json focusCommand(const WindowParts& p, const std::vector<std::string>& a) {
  if (!a.empty()) throw DriverError("usage: focus");
  // No focused button, or one without an object, is reported as null.
  PushButton* b = p.input.focus().current(p.renderer.layout());
  return {{"focus", b && b->object() ? json(b->object()->path()) : json(nullptr)}};
}

json renderCommand(const WindowParts& p, const std::vector<std::string>& a) {
  if (!a.empty()) throw DriverError("usage: render");
  const auto& s = p.renderer.world().stats();
  return {{"render",
           {{"frames", p.renderer.framesDrawn()},
            {"size", json::array({p.renderer.width(), p.renderer.height()})},
            {"camera", s.camera},
            {"meshes", s.meshes},
            {"drawn", s.drawn},
            {"batches", s.batches},
            {"lights", s.lights},
            {"merged", s.merged},
            {"hidden", s.hidden},
            {"occluders", s.occluders},
            {"ui", p.renderer.layout().elements().size()},
            {"gl", p.window.description()},
            {"gles", p.window.gles()}}}};
}

// The commands, a person at the screen would give, in window pixels from the top left.
struct WindowCommand {
  const char* name;
  const char* usage;
  json (*run)(const WindowParts&, const std::vector<std::string>&);
};
// A new command needs a handler with this signature and one row here; registration walks the
// table.
const WindowCommand kWindowCommands[] = {
    {"click", "click X Y", clickCommand},      {"finger", "finger down|move|up ID X Y", fingerCommand},
    {"key", "key NAME [down|up]", keyCommand}, {"resize", "resize W H", resizeCommand},
    {"where", "where PATH", whereCommand},     {"buttons", "buttons", buttonsCommand},
    {"focus", "focus", focusCommand},          {"render", "render", renderCommand},
    {"texts", "texts", textsCommand},
};

}  // namespace

// Every handler holds a share of one WindowParts, which lives as long as the last command using
// it. The function pointer is copied out of the table row.
void registerWindowCommands(Driver& driver, SdlWindow& window, Renderer& renderer, InputRouter& input) {
  // The parts outlive the driver's commands: both belong to the windowed host.
  auto parts = std::make_shared<WindowParts>(WindowParts{window, renderer, input});
  for (const WindowCommand& c : kWindowCommands)
    driver.addCommand(c.name, c.usage,
                      [parts, run = c.run](const std::vector<std::string>& a) { return run(*parts, a); });
}

}  // namespace sc

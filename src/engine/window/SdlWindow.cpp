#include "engine/window/SdlWindow.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <SDL_syswm.h>
#include <dlfcn.h>
#define SANTA_X11_CHECK 1
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/ProceduralTextures.hpp"

namespace sc {

namespace {

void setIcon(SDL_Window* w) {
  RgbaImage icon = makeTexture("appicon", 64);
  // The surface borrows the pixels of icon instead of copying them, so icon has to outlive it. The
  // pitch is in bytes: a 64-pixel row takes 64 * 4 = 256.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                      icon.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return;
  SDL_SetWindowIcon(w, s);
  SDL_FreeSurface(s);
}

// Whether SDL_VIDEODRIVER names `driver` (it may hold a comma-separated list).
bool requestedByName(const char* driver) {
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (!wanted) return false;
  std::string list = wanted;
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (list.compare(start, end - start, driver) == 0) return true;
    start = end + 1;
  }
  return false;
}

#ifdef SANTA_X11_CHECK
// Whether the root window of `w`'s X display names a window manager's check window
// (_NET_SUPPORTING_WM_CHECK, which every EWMH window manager keeps). Xlib is reached the
// way SDL reaches it, at run time, so that the game needs no X library of its own.
bool x11WindowManager(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  static void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (!xlib) return true;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using RootWindow = Window (*)(Display*);
  using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                              unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
  auto rootWindow = reinterpret_cast<RootWindow>(dlsym(xlib, "XDefaultRootWindow"));
  auto getProperty = reinterpret_cast<GetProperty>(dlsym(xlib, "XGetWindowProperty"));
  auto xfree = reinterpret_cast<Free>(dlsym(xlib, "XFree"));
  if (!internAtom || !rootWindow || !getProperty || !xfree) return true;
  Display* display = info.info.x11.display;
  Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int rc = getProperty(display, rootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                             &format, &items, &after, &data);
  if (data) xfree(data);
  return rc == Success && type != None && items > 0;
}
#endif

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o, std::string& error) {
  // Touch and mouse each arrive once: no mouse events made from touches, and the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // With no display SDL falls back to a driver that shows nothing, and the game would run
  // unseen; that driver only counts when it was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !requestedByName(driver)) {
    error = std::string("no display was found (SDL fell back to its '") + driver +
            "' video driver, which shows nothing)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  std::string why;
  for (bool es : {false, true}) {
    if (o.gles && !es) continue;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (!w->window_) {
      why = SDL_GetError();
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->gles_ = es;
      break;
    }
    why = SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) {
    error = why.empty() ? "no OpenGL 3.3 or OpenGL ES 3.0 context" : why;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->description_ = std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
  setIcon(w->window_);
  w->windowedW_ = o.width;
  w->windowedH_ = o.height;
  return w;
}

SdlWindow::~SdlWindow() {
  // The context goes before the window it was created for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

// Because the window allows high DPI, this can be larger than windowWidth on a scaled display;
// pointer positions need converting between the two.
int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

int SdlWindow::windowWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int SdlWindow::windowHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

float SdlWindow::pixelRatio() const {
  int w = windowWidth();
  return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
}

void SdlWindow::setSize(int width, int height) {
  if (fullscreen()) setFullscreen(false);
  SDL_SetWindowSize(window_, width, height);
}

bool SdlWindow::managed() const {
#ifdef SANTA_X11_CHECK
  return x11WindowManager(window_);
#else
  return true;
#endif
}

void SdlWindow::setFullscreen(bool on) {
  if (on == fullscreen()) return;
  if (managed()) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  // Nobody answers SDL's request here: SDL would report the display's size while the
  // window kept its own. A window without a border over the whole display stands in.
  if (on) {
    cover();
    return;
  }
  if (covering_) {
    uncover();
    return;
  }
  // Started in full screen: SDL leaves it, and the window takes the size it was opened with.
  SDL_SetWindowFullscreen(window_, 0);
  if (windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
}

void SdlWindow::cover() {
  SDL_Rect bounds;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
  SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
  SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  SDL_RaiseWindow(window_);
  covering_ = true;
}

void SdlWindow::uncover() {
  covering_ = false;
  SDL_SetWindowSize(window_, windowedW_, windowedH_);
  SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  SDL_SetWindowBordered(window_, SDL_TRUE);
}

bool SdlWindow::fullscreen() const {
  return covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::showMessage(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

float SdlWindow::pixelDensity() const {
  // Where the drawable has more pixels than the window has units (a browser tab at its device
  // pixel ratio, a scaled desktop) that ratio says it; elsewhere the display's dots per inch.
  const int ww = windowWidth(), dw = drawableWidth();
  if (ww > 0 && dw > ww) return std::clamp(static_cast<float>(dw) / static_cast<float>(ww), 1.0f, 4.0f);
  float dpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0)) return 1;
  // Displays that report less than 96 (or nonsense) keep the desktop's ordinary pixels.
  return std::clamp(dpi / 96.0f, 1.0f, 4.0f);
}

}  // namespace sc

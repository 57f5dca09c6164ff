#pragma once
// What the X server itself says of a display: a window's real size (found by its title) and
// whether a window manager runs; and a window manager started on the display for a test.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace sc::test {

class XWindowProbe {
 public:
  explicit XWindowProbe(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
  ~XWindowProbe() {
    if (display_) XCloseDisplay(display_);
  }
  XWindowProbe(const XWindowProbe&) = delete;
  XWindowProbe& operator=(const XWindowProbe&) = delete;

  bool ok() const { return display_ != nullptr; }
  /// The screen's size in pixels.
  std::pair<int, int> screen() const {
    return {DisplayWidth(display_, DefaultScreen(display_)),
            DisplayHeight(display_, DefaultScreen(display_))};
  }
  /// The size of the (first) window titled `title`, as the server has it; none when there is none.
  std::optional<std::pair<int, int>> sizeOf(const std::string& title) const {
    XSync(display_, False);
    return search(DefaultRootWindow(display_), title);
  }
  /// Whether a window manager keeps its check window on the root window.
  bool managed() const {
    Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    int rc = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, AnyPropertyType,
                                &type, &format, &items, &after, &data);
    if (data) XFree(data);
    return rc == Success && items > 0;
  }

 private:
  std::optional<std::pair<int, int>> search(Window w, const std::string& title) const {
    char* name = nullptr;
    if (XFetchName(display_, w, &name) && name) {
      bool match = title == name;
      XFree(name);
      XWindowAttributes a;
      if (match && XGetWindowAttributes(display_, w, &a)) return std::pair{a.width, a.height};
    }
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(display_, w, &root, &parent, &kids, &n)) return std::nullopt;
    std::optional<std::pair<int, int>> found;
    for (unsigned i = 0; i < n && !found; ++i) found = search(kids[i], title);
    if (kids) XFree(kids);
    return found;
  }
  Display* display_;
};

/// openbox on `display` for as long as it lives (not started when it is not installed).
class WindowManager {
 public:
  explicit WindowManager(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    env.push_back("DISPLAY=" + display);
    std::vector<char*> ev;
    for (auto& e : env) ev.push_back(e.data());
    ev.push_back(nullptr);
    char prog[] = "openbox";
    char* argv[] = {prog, nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, prog, &fa, nullptr, argv, ev.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    XWindowProbe probe(display);
    for (int i = 0; i < 100 && pid_ > 0 && !(running_ = probe.managed()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~WindowManager() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  /// Whether it runs and manages the display.
  bool running() const { return running_; }

 private:
  pid_t pid_ = -1;
  bool running_ = false;
};

}  // namespace sc::test

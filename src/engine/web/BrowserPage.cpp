#include "engine/web/BrowserPage.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace sc::web {

namespace {

// The loop's frame, kept for the browser's calls.
std::function<bool()>& loopFrame() {
  static std::function<bool()> frame;
  return frame;
}

void runLoopFrame() {
  if (!loopFrame()()) {
    emscripten_cancel_main_loop();
    loopFrame() = nullptr;
  }
}

// The folder's files in brief: the latest change and the sizes added up.
std::pair<long long, long long> folderStamp(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::pair<long long, long long> stamp{0, 0};
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    stamp.first = std::max<long long>(stamp.first, it->last_write_time(fe).time_since_epoch().count());
    stamp.second += static_cast<long long>(it->file_size(fe));
  }
  return stamp;
}

}  // namespace

void handMainLoop(std::function<bool()> frame) {
  loopFrame() = std::move(frame);
  // 0 frames per second: the page's own animation frames (requestAnimationFrame).
  emscripten_set_main_loop(&runLoopFrame, 0, 0);
}

void persistDataFolder(const std::string& folder) {
  static std::pair<long long, long long> written{0, 0};
  std::pair<long long, long long> stamp = folderStamp(folder);
  if (stamp == written) return;
  written = stamp;
  // The page's script (page.js) queues the write when one is running.
  EM_ASM({
    if (Module.santaPersist) Module.santaPersist();
  });
}

void canvasSize(int& width, int& height) {
  double w = 0, h = 0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1)
    return;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
}

void openInNewTab(std::string_view address) {
  std::string text(address);
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, text.c_str());
}

bool browserOnline() {
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

namespace {

// The first entry of the page's queue `queue` (page.js: Module.santaPage), taken off it.
std::optional<std::string> takeQueued(const char* queue) {
  char* text = reinterpret_cast<char*>(EM_ASM_INT(
      {
        var page = Module.santaPage;
        var list = page && page[UTF8ToString($0)];
        if (!list || !list.length) return 0;
        return allocateUTF8(String(list.shift()));
      },
      queue));
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

}  // namespace

std::optional<std::string> takePageNotice() { return takeQueued("notices"); }

std::optional<std::string> takeDriverLine() { return takeQueued("lines"); }

bool takePutAway() {
  return EM_ASM_INT({
    var page = Module.santaPage;
    if (!page || !page.putAway) return 0;
    page.putAway = false;
    return 1;
  }) != 0;
}

void showStartFailure(int status) {
  EM_ASM({ if (Module.santaPage) Module.santaPage.failed($0); }, status);
}

void showEnded(int status) {
  EM_ASM({ if (Module.santaPage) Module.santaPage.ended($0); }, status);
}

}  // namespace sc::web

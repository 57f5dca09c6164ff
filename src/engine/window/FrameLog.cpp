#include "engine/window/FrameLog.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace sc {

FrameLog::FrameLog() {
  const char* path = std::getenv("SANTA_FRAME_LOG");
  if (path && *path) file_ = std::fopen(path, "w");
}

FrameLog::~FrameLog() {
  if (!file_) return;
  std::fprintf(file_, "peak-rss-kb %ld\n", peakResidentKb());
  std::fclose(file_);
}

void FrameLog::shown(const std::string& scene, double worldMs, double uiMs, double swapMs, float viewScale) {
  if (!file_) return;
  auto now = std::chrono::steady_clock::now();
  if (any_) {
    double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    std::fprintf(file_, "frame %.3f %s %.3f %.3f %.3f %.2f\n", ms, scene.empty() ? "-" : scene.c_str(),
                 worldMs, uiMs, swapMs, static_cast<double>(viewScale));
  }
  if (!any_ || scene != lastScene_) {
    double epoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(file_, "drawn %.6f %s\n", epoch, scene.empty() ? "-" : scene.c_str());
    std::fflush(file_);
  }
  any_ = true;
  last_ = now;
  lastScene_ = scene;
}

long peakResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

}  // namespace sc

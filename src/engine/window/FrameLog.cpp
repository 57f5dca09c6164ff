/*
 * Logs the timing of a windowed run as text, and writes nothing when no file was opened. A frame
 * line is the difference from the previous call's readings, so the first call to shown() writes a
 * drawn line alone and sets the baseline. The destructor adds the peak memory before it closes the
 * file.
 */
#include "engine/window/FrameLog.hpp"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

namespace sc {

namespace {

// CPU time of every thread of the process so far, ms.
double processCpuMs() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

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
  const double cpuMs = processCpuMs();
  if (any_) {
    double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    std::fprintf(file_, "frame %.3f %s %.3f %.3f %.3f %.2f %.3f\n", ms, scene.empty() ? "-" : scene.c_str(),
                 worldMs, uiMs, swapMs, static_cast<double>(viewScale), cpuMs - lastCpuMs_);
  }
  lastCpuMs_ = cpuMs;
  if (!any_ || scene != lastScene_) {
    double epoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(file_, "drawn %.6f %s\n", epoch, scene.empty() ? "-" : scene.c_str());
    // Pushes out the scene line and the frame lines buffered before it, so a reader of the log
    // sees the change while the game still runs.
    std::fflush(file_);
  }
  any_ = true;
  last_ = now;
  lastScene_ = scene;
}

long peakResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  // A line "VmHWM:   51234 kB" gives 51234: the prefix is 6 characters long and strtol skips the
  // blanks after it.
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

}  // namespace sc

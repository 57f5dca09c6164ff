#pragma once
// Timing of a windowed run for the benchmarks: when the environment names a
// file in SANTA_FRAME_LOG, every frame's time and the moment each scene is
// first drawn are written there, and the peak memory at the end.
//
//   drawn EPOCH_SECONDS SCENE      first frame that showed SCENE
//   frame MILLISECONDS SCENE WORLD UI SWAP SCALE CPU   time from one shown
//                                  frame to the next, the milliseconds of it spent
//                                  drawing the 3D view, the UI and swapping, the
//                                  share of the window the 3D view was drawn at, and
//                                  the CPU milliseconds all the process's threads
//                                  (the GL's own among them) spent meanwhile
//   peak-rss-kb N                  the process's peak resident memory

#include <chrono>
#include <cstdio>
#include <string>

namespace sc {

class FrameLog {
 public:
  /// Opens the file named by SANTA_FRAME_LOG, if set.
  FrameLog();
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;
  bool enabled() const { return file_ != nullptr; }
  /// A frame showing `scene` was just put on the screen; the parts' milliseconds and the view's scale.
  void shown(const std::string& scene, double worldMs, double uiMs, double swapMs, float viewScale);

 private:
  std::FILE* file_ = nullptr;
  std::string lastScene_;
  bool any_ = false;
  std::chrono::steady_clock::time_point last_;
  double lastCpuMs_ = 0;
};

/// Peak resident memory of this process, KiB (0 when unknown).
long peakResidentKb();

}  // namespace sc

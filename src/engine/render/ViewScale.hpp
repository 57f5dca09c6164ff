#pragma once
// How large the 3D view is drawn when frames run long on a renderer that
// shades on the CPU, or on a screen of many pixels per point: the median of
// each run of frames (the mean, where the display paces them) is compared
// with the frame budget, one refresh of the display (a frame sooner than that
// is never seen, so a sharper picture is worth more), and the view's share of
// the window is stepped down or up.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace sc {

class ViewScale {
 public:
  static constexpr double kDefaultBudgetMs = 1000.0 / 60;  // a 60 Hz display
  static constexpr size_t kFramesPerAdjust = 12;
  static constexpr double kIgnoreOverMs = 100;  // loading or a stall says nothing about drawing
  static constexpr double kIgnorePacedOverMs = 250;
  static constexpr float kMin = 0.5f, kMax = 1.0f;
  static constexpr float kLowest = 0.25f;  // the least any view may take (setLowest)
  // Paced frames: a run is late when its mean passes the budget by a quarter; a run in time
  // grows the view after kFirstWaitRuns such runs, a wait that doubles (to kMaxWaitRuns)
  // each time growing made the frames late.
  static constexpr double kLateOver = 1.25;
  static constexpr float kGrowStep = 0.05f;
  static constexpr int kFirstWaitRuns = 5, kMaxWaitRuns = 40;

  /// Sets the frame budget in ms (one refresh of the display); kept within 4..100 ms.
  void setBudget(double ms) { budget_ = std::clamp(ms, 4.0, 100.0); }
  double budget() const { return budget_; }
  /// The smallest share the view may take, kLowest..kMin (kMin unless set).
  void setLowest(float lowest) { lowest_ = std::clamp(lowest, kLowest, kMin); }
  float lowest() const { return lowest_; }
  /// Whether the frame times are the display's pace (a browser's animation frames), which
  /// hides how much of a refresh a frame needed: in time says nothing of room to spare. A run
  /// is then judged by its mean, the pace the player sees: a browser queues frames for its GPU
  /// and returns most at once, waiting on a few (kIgnorePacedOverMs still leaves out loading).
  void setPaced(bool paced) { paced_ = paced; }

  /// Takes one frame's time in ms at view scale `scale`; after every run of
  /// frames returns the scale to use next (lowest()..kMax), otherwise nothing.
  std::optional<float> frame(double ms, float scale) {
    if (!(ms >= 0) || ms > (paced_ ? kIgnorePacedOverMs : kIgnoreOverMs)) return std::nullopt;
    recent_.push_back(ms);
    if (recent_.size() < kFramesPerAdjust) return std::nullopt;
    if (paced_) {
      double mean = 0;
      for (double m : recent_) mean += m;
      recent_.clear();
      return pacedStep(mean / kFramesPerAdjust, scale);
    }
    std::nth_element(recent_.begin(), recent_.begin() + static_cast<long>(recent_.size() / 2), recent_.end());
    double median = recent_[recent_.size() / 2];
    recent_.clear();
    float next = scale;
    if (median > budget_) {
      // Most of a long frame is shading, which goes with the pixel count (the square of the scale).
      float want = scale * static_cast<float>(std::sqrt(budget_ / median));
      next = std::max(want, scale - 0.1f);
    } else if (median < 0.7 * budget_) {
      next = scale + 0.05f;
    }
    return std::clamp(next, lowest_, kMax);
  }

 private:
  float pacedStep(double mean, float scale) {
    float next = scale;
    if (mean > kLateOver * budget_) {
      if (grew_) {
        // The last step up made the frames late: back to where they were in time, and try later.
        waitRuns_ = std::min(waitRuns_ * 2, kMaxWaitRuns);
        next = scale - kGrowStep;
      } else {
        float want = scale * static_cast<float>(std::sqrt(budget_ / mean));
        next = std::max(want, scale - 0.1f);
      }
      inTime_ = 0;
    } else if (++inTime_ >= waitRuns_) {
      inTime_ = 0;
      next = scale + kGrowStep;
    }
    next = std::clamp(next, lowest_, kMax);
    grew_ = next > scale;
    return next;
  }

  std::vector<double> recent_;
  double budget_ = kDefaultBudgetMs;
  float lowest_ = kMin;
  bool paced_ = false;
  bool grew_ = false;  // paced: the last run grew the view
  int inTime_ = 0;     // paced: runs in time since the view last changed or was late
  int waitRuns_ = kFirstWaitRuns;
};

}  // namespace sc

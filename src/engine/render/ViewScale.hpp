#pragma once
// How large the 3D view is drawn when frames run long on a renderer that
// shades on the CPU: the median of each run of frames is compared with the
// frame budget, one refresh of the display (a frame sooner than that is never
// seen, so a sharper picture is worth more), and the view's share of the
// window is stepped down or up.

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
  static constexpr float kMin = 0.5f, kMax = 1.0f;

  /// Sets the frame budget in ms (one refresh of the display); kept within 4..100 ms.
  void setBudget(double ms) { budget_ = std::clamp(ms, 4.0, 100.0); }
  double budget() const { return budget_; }

  /// Takes one frame's time in ms at view scale `scale`; after every run of
  /// frames returns the scale to use next (kMin..kMax), otherwise nothing.
  std::optional<float> frame(double ms, float scale) {
    if (!(ms >= 0) || ms > kIgnoreOverMs) return std::nullopt;
    recent_.push_back(ms);
    if (recent_.size() < kFramesPerAdjust) return std::nullopt;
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
    return std::clamp(next, kMin, kMax);
  }

 private:
  std::vector<double> recent_;
  double budget_ = kDefaultBudgetMs;
};

}  // namespace sc

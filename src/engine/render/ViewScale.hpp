#pragma once
// How large the 3D view is drawn when frames run long on a renderer that
// shades on the CPU: the median of each run of frames is compared with the
// frame budget, and the view's share of the window is stepped down or up.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace sc {

class ViewScale {
 public:
  static constexpr double kFrameBudgetMs = 7.5;  // 120 frames a second, with a little room
  static constexpr size_t kFramesPerAdjust = 12;
  static constexpr double kIgnoreOverMs = 100;  // loading or a stall says nothing about drawing
  static constexpr float kMin = 0.5f, kMax = 1.0f;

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
    if (median > kFrameBudgetMs) {
      // Most of a long frame is shading, which goes with the pixel count (the square of the scale).
      float want = scale * static_cast<float>(std::sqrt(kFrameBudgetMs / median));
      next = std::max(want, scale - 0.1f);
    } else if (median < 0.7 * kFrameBudgetMs) {
      next = scale + 0.05f;
    }
    return std::clamp(next, kMin, kMax);
  }

 private:
  std::vector<double> recent_;
};

}  // namespace sc

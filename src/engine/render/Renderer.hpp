#pragma once
// The renderer: at the end of every frame it advances the animations, draws
// the 3D view and then the UI canvas over it. Only windowed runs make one.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/GlPassCounters.hpp"
#include "engine/render/SceneIndex.hpp"
#include "engine/render/UiLayout.hpp"
#include "engine/render/UiPass.hpp"
#include "engine/render/ViewScale.hpp"

namespace sc {

class TextureCache;
class WorldPass;

/// Texture generators named in the scene files of `sceneDir` ("generator": "...").
std::vector<std::string> generatorsNamedIn(const std::string& sceneDir);

class Renderer final : public System {
 public:
  /// Needs a current GL 3.3 core (or ES 3.0 when `gles`) context; throws
  /// std::runtime_error when a shader does not compile.
  Renderer(Runtime& runtime, bool gles);
  ~Renderer() override;

  void sceneLoaded(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;
  /// Advances the animations by the frame's game time and draws.
  void frameEnd() override;

  /// The drawable size in pixels.
  void setSize(int width, int height);
  /// Drawable pixels per CSS pixel (the screen's pixel density), for the UI's least scale.
  void setDensity(float density) { density_ = density > 0 ? density : 1; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// Draws the current state again without advancing anything.
  void draw();
  /// Lays the UI out for the current size (hit tests between frames).
  void relayout();
  /// The UI as last laid out.
  const UiLayout& layout() const { return layout_; }
  const SceneIndex& index() const { return index_; }
  UiOverlay& overlay() { return overlay_; }
  /// Frames drawn so far.
  uint64_t framesDrawn() const { return frames_; }
  /// Called after each draw, with the scene drawn ("" when none).
  void setDrawnHook(std::function<void(const std::string&)> hook) { drawn_ = std::move(hook); }
  const WorldPass& world() const { return *world_; }
  WorldPass& world() { return *world_; }
  /// Milliseconds the last draw spent on the 3D view and on the UI.
  double lastWorldMs() const { return worldMs_; }
  double lastUiMs() const { return uiMs_; }
  /// Share of the window's width the 3D view is drawn at (0.25 to 1; below 0.5 only on a
  /// screen of more than two pixels per point).
  float viewScale() const;
  /// Drawable pixels per window unit (a browser's device pixel ratio; 1 on most desktops).
  /// Above 1 the 3D view follows the frame times, as on a GL that shades on the CPU, down to
  /// one pixel per window unit (kept within 0.25..0.5 of the window); the UI stays sharp.
  void setPixelRatio(float ratio);
  /// Whether the frames are paced by the display and their own work cannot be timed (a
  /// browser's animation frames: WebGL draws apart from the page). The view then follows the
  /// time from frame to frame (ViewScale::setPaced) and frameWorked is not used.
  void setPacedFrames(bool paced);
  /// The largest share of the window the 3D view is drawn at (0.5..1, the picture quality).
  void setPictureShare(float share);
  /// The display's refresh rate in Hz: the dynamic resolution's frame budget is one refresh.
  void setRefreshRate(int hz);
  /// The last frame's own work in ms (its swap included, any wait to keep to the display's
  /// rate left out); when a host reports it, the dynamic resolution follows it instead of the
  /// time from frame to frame.
  void frameWorked(double ms) { workedMs_ = ms; }

 private:
  void reportUnknown();
  void adjustScale();

  Runtime& runtime_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<WorldPass> world_;
  std::unique_ptr<UiPass> ui_;
  SceneIndex index_;
  Animator animator_;
  UiLayout layout_;
  UiOverlay overlay_;
  int width_ = 1280, height_ = 720;
  float density_ = 1;
  uint64_t frames_ = 0;
  int bakesReported_ = 0;
  double worldMs_ = 0, uiMs_ = 0;
  std::function<void(const std::string&)> drawn_;
  // Dynamic resolution: frame times (ms) gathered between adjustments.
  bool dynamic_ = false;  // follows the frame times: a CPU-shaded GL or more than one pixel per point
  bool fixedScale_ =
      false;         // SANTA_RENDER_SCALE was given: neither the frame times nor the player's share move it
  float share_ = 1;  // the player's picture quality: the view's largest share
  float pixelRatio_ = 1;
  bool paced_ = false;
  std::chrono::steady_clock::time_point lastFrame_{};
  double workedMs_ = -1;  // reported by the host; below 0 none is
  ViewScale viewScale_;
  GlPassCounters counters_;
};

}  // namespace sc

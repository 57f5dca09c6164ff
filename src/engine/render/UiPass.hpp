#pragma once
// Draws the laid-out UI over the 3D view: pictures (colour, texture, rounded
// corners), button looks, sliders, texts, material images, the focus ring of
// the game controller, the key hints and short notices.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.hpp"

#include "engine/render/GlProgram.hpp"
#include "engine/render/UiLayout.hpp"
#include "platform/Math.hpp"

namespace sc {

class TextureCache;
class SceneObject;
class RoadMap;

/// What the UI shows besides the scene's own elements.
struct UiOverlay {
  const SceneObject* focused = nullptr;  // drawn with a focus ring
  std::string notice;                    // a short message at the top (empty: none)
  float noticeAlpha = 0;
  std::string keyHints;      // put into objects tagged "KeyHints"
  float videoProgress = -1;  // a video ad on screen: 0..1 played; below 0: none
};

/// The video ad's skip control: centre and half size in window pixels (y up)
/// for a window of `width` x `height` drawn at UI scale `scale`.
inline void videoSkipControl(int width, int height, float scale, Vec2& centre, Vec2& half) {
  centre = {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f - 150 * scale};
  half = {110 * scale, 34 * scale};
}

/// The colour a button's picture takes: normal, pressed (held) or not interactable.
Color buttonLook(const class PushButton& b);

class UiPass {
 public:
  /// Builds the programme; throws std::runtime_error when it does not compile.
  UiPass(TextureCache& textures, bool gles);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  void draw(const UiLayout& layout, const UiOverlay& overlay);
  /// Quads drawn in the last frame.
  size_t quads() const { return quads_; }

 private:
  void begin(int width, int height);
  // Gathers the frame's quads into runs of one programme and image (drawn by submit()).
  void gather(const UiLayout& layout, const UiOverlay& overlay);
  // Ends the run being gathered.
  void flush();
  // Uploads the new glyphs and the vertices, then draws the runs.
  void submit();
  void bindImage(GLuint tex);
  // A quad of local rect (x0, y0)-(x1, y1) through `m`, with texture rect (u0, v0)-(u1, v1).
  void quad(const Affine2& m, Vec2 lo, Vec2 hi, Vec2 uv0, Vec2 uv1, Color c, float radius, bool text);
  // The outline of a rounded rect (lo, hi) `thickness` pixels wide, inside its edge.
  void ring(const Affine2& m, Vec2 lo, Vec2 hi, Color c, float radius, float thickness);
  void shape(const Affine2& m, Vec2 lo, Vec2 hi, Vec2 uv0, Vec2 uv1, Color c, float radius, float ring,
             bool text);
  void text(const Affine2& m, Vec2 half, const std::string& s, float refSize, bool bold,
            const std::string& align, Color c, bool shadow);
  void slider(const UiElement& e);
  // The small map in its element (UiMap.cpp).
  void roadMap(const UiElement& e, const RoadMap& map);
  // The focus ring around `e` (drawn a little larger) with the button's corner radius in pixels.
  void focusRing(const UiElement& e, float corner);
  // How much larger the focused button is drawn, and its ring's width in reference pixels.
  static constexpr float kFocusZoom = 1.08f, kFocusLine = 5;
  // A quad of local corners `at` (in order round it) through `m`, in plain colour, cut off
  // outside the local rect of half size `clip` round the origin (UiMap.cpp).
  void clippedQuad(const Affine2& m, const Vec2 (&at)[4], Color c, Vec2 clip);
  // The video ad over everything: progress bar and skip control.
  void video(int width, int height, float progress);

  TextureCache& textures_;
  // Images, plain (untextured) shapes and text each have their programme.
  enum Mode { Image, Solid, Text };
  GlProgram programs_[3];
  Mode mode_ = Image;  // of the queued quads
  GLuint vao_ = 0, vbo_ = 0, fontTex_ = 0;
  // A stretch of the frame's vertices drawn with one programme and image.
  struct Run {
    Mode mode;
    GLuint image;
    GLint first;
    GLsizei count;
  };
  std::vector<float> verts_;
  std::vector<Run> runs_;
  size_t runStart_ = 0;  // where the run being gathered starts in verts_
  GLuint image_ = 0;     // of the run being gathered
  float scale_ = 1;
  size_t quads_ = 0;
  uint32_t atlasGeneration_ = 0;
  // Texts rarely change from frame to frame: their layouts are kept.
  std::unordered_map<std::string, TextLayout> layouts_;
};

}  // namespace sc

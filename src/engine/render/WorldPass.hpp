#pragma once
// The 3D view: the shown camera with the highest priority looks at every
// MeshView on shown objects under a moon-lit night sky with fog and up to
// eight point lights; line renderers and light glows are drawn unlit.
// Objects outside the view are culled; transparent ones are drawn last,
// back to front.

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FrameBlock.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/GlPassCounters.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/GlStateCache.hpp"
#include "engine/render/MeshBuffers.hpp"
#include "engine/render/OcclusionGrid.hpp"
#include "engine/render/OffscreenView.hpp"
#include "engine/render/StaticTown.hpp"
#include "engine/render/ViewItems.hpp"

namespace sc {

class Animator;
class SceneIndex;
class TextureCache;
struct GlTexture;
class Material;

class WorldPass {
 public:
  /// Throws std::runtime_error naming a shader that does not compile (when it is first built).
  WorldPass(TextureCache& textures, bool gles);
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  /// Clears the window and draws the world as the scene's camera sees it.
  void draw(const SceneIndex& index, const Animator& poses, int width, int height);
  /// Share of the window's width and height the 3D view is drawn at (0.5 to 1); below 1 it
  /// is drawn off screen and scaled up to the window, the UI staying at full resolution.
  void setScale(float scale);
  float scale() const { return scale_; }
  /// Whether still objects are merged and their lights baked (StaticTown); off, all is instanced.
  void setMergeStill(bool on) { mergeStill_ = on; }
  /// Whether what the big boxes in front hide is left out, and the sky drawn only where no box
  /// covers it (OcclusionGrid); off, everything in view is drawn (for comparisons).
  void setOcclusion(bool on) { occlusion_ = on; }
  /// Compiles one mesh programme not yet made (spreads the compiling over the first frames)
  /// and lets the views from the next frame on prime their target (see prime()).
  void warmUp();
  /// Whether every programme has been drawn once in every state on the window (see prime()).
  bool primed() const { return primed_[0] >= (town_.meshes().empty() ? mergedFrom_ : primes_.size()); }

  struct Stats {
    size_t meshes = 0;     // MeshViews considered
    size_t drawn = 0;      // after culling
    size_t batches = 0;    // instanced draw calls
    size_t lights = 0;     // point lights used
    size_t merged = 0;     // merged still meshes drawn (each counted in batches too)
    size_t hidden = 0;     // meshes in view left out as hidden behind boxes
    size_t occluders = 0;  // boxes whose faces hide what lies behind them
    bool camera = false;
  };
  const Stats& stats() const { return stats_; }
  const StaticTown& town() const { return town_; }
  /// Where the passes are counted (none: not counted).
  void countInto(GlPassCounters* counters) { counters_ = counters; }

 private:
  struct View;
  void drawView(const SceneIndex& index, const Animator& poses, int width, int height, int target);
  // The phases of one view, in order; each reads what the ones before it left in `v`.
  bool placeObjects(const SceneIndex& index, const Animator& poses, View& v);
  void setCamera(const SceneIndex& index, View& v) const;
  // The frame block: the camera, the moon, the ambient light and the fog, for every programme.
  void setFrame(const View& v);
  void gatherLights(const SceneIndex& index, View& v);
  void gatherItems(const SceneIndex& index, View& v);
  // Marks the items the big boxes in front hide (after gatherItems).
  void occlude(View& v);
  void batchItems(View& v);
  void assignLights(View& v);
  // Leaves the hidden items out of the batches and uploads the instances (after assignLights).
  void uploadVisible(View& v);
  void drawMerged(View& v);
  void drawColour(View& v);
  void drawLinesAndGlows(const View& v);
  // The overlay meshes (guides) over the finished world, in their own depth (WorldOverlay.cpp).
  void drawOverlay(View& v);
  void useMesh(View& v, GlProgram& prog, const LightSet& lights);
  void drawSky(View& v);
  // The sky's quads (skyVerts_, view positions) where no box covers it and above the horizon.
  void skyQuads(const glm::mat4& invViewProj);
  // Priming: every programme in every state the view draws it in (WorldPrime.cpp); target 0
  // is the window, 1 the off-screen buffer.
  struct Prime {
    size_t state;  // into the table of states
    int lights;    // light variant of the mesh programmes
    int texturing;
  };
  void listPrimes();
  // Draws into nothing with the programmes and states not yet used on `target`, about 6 ms
  // of them a frame, so that a GL compiling code on first use does it before it is needed.
  void prime(int target);
  // A mesh with a detail texture was met: its programmes are primed from now on.
  void noteDetail();
  bool detailSeen_ = false;
  std::vector<Prime> primes_;
  size_t primed_[2] = {0, 0};
  size_t mergedFrom_ = 0;  // the merged town's primes come last, from here
  bool priming_ = false;
  bool compilerReleased_ = false;
  // Unlit quads (9 floats a vertex) with the frame's camera, in the state of its pass.
  void drawUnlit(const std::vector<float>& verts, GLuint tex, bool additive, float fogDensity);
  void drawStars(glm::vec3 camPos, glm::quat camRot, glm::vec3 moonDir, float farPlane, float fovDeg,
                 int height);
  static constexpr size_t kStars = 700;

  TextureCache& textures_;
  // Mesh programmes by point-light count, cut-out (transparent) or not, and textures: none
  // (plain colour, no sampling), the main one, or the main one and a detail texture.
  enum Texturing { Untextured, MainTexture, WithDetail };
  GlProgram& meshProgram(int lightVariant, bool cutout, Texturing texturing, bool baked = false);
  std::unique_ptr<GlProgram> meshes_[2][kLightVariantCount][2]
                                    [3];  // instanced or merged (baked), then as above
  bool gles_ = false;
  GlProgram sky_, unlit_, depthMerged_, present_;
  GlProgram& program(GlProgram& p, const char* name, const char* vertex, const char* fragment);
  GlProgram& skyProgram();
  GlProgram& unlitProgram();
  GlProgram& depthMergedProgram();
  GlProgram& presentProgram();
  MeshBuffers buffers_;
  FrameBlock frame_;
  GlStateCache state_;
  // The main texture on unit 0 and the detail texture, when there is one, on unit 1.
  void bindTextures(const GlTexture* main, const GlTexture* detail);
  std::unordered_map<const GlProgram*, LightSet> lightsSet_;  // the lights each programme holds now
  StaticTown town_;
  GLuint unlitVao_ = 0, unlitVbo_ = 0, skyVao_ = 0, emptyVao_ = 0;  // emptyVao_: no attributes
  std::vector<glm::mat4> world_;
  std::vector<Skip> skip_;
  std::vector<MeshInstance> instances_;
  std::vector<InstanceNote> notes_;    // beside instances_
  std::vector<MeshInstance> visible_;  // the instances drawn, batch after batch
  OcclusionGrid grid_;
  bool occlusion_ = true;
  GLuint skyVbo_ = 0;
  std::vector<float> skyVerts_;
  Stats stats_;
  float scale_ = 1;
  bool mergeStill_ = true;
  OffscreenView offscreen_;
  GlPassCounters* counters_ = nullptr;
  void count(GlPassCounters::Pass p) {
    if (counters_) counters_->begin(p);
  }
};

}  // namespace sc

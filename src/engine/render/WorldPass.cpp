/*
 * Draws one frame of the 3D world with OpenGL, either straight at window size or into a smaller
 * off-screen buffer that is then stretched over the window. A frame works out world matrices and
 * picks the camera, gathers lights, line quads and visible meshes, and sorts the meshes into
 * instanced batches. Drawing lays down depth before colour, the merged still meshes ahead of the
 * instanced ones, followed by sky, transparent meshes, lines and glows. The passes hand depth,
 * blend and culling state on to one another, so their order matters. Shader programmes are
 * compiled on first use, or one per warmUp() call, and then kept.
 */
#include "engine/render/WorldPass.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Animator.hpp"
#include "engine/render/MeshItem.hpp"
#include "engine/render/ProceduralTextures.hpp"
#include "engine/render/SceneIndex.hpp"
#include "engine/render/Shaders.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/render/ViewScale.hpp"
#include "platform/LightSource.hpp"
#include "platform/LineStrip.hpp"
#include "platform/MeshView.hpp"
#include "platform/SceneObject.hpp"
#include "platform/SkinnedFigure.hpp"
#include "platform/ViewCamera.hpp"

namespace sc {

namespace {

const glm::vec3 kZenith{0.01f, 0.02f, 0.07f};
// Serves as sky colour, clear colour and fog colour at once, so that a surface lost in the fog
// blends into the sky behind it without an edge.
const glm::vec3 kHorizon{0.08f, 0.11f, 0.22f};
const glm::vec3 kDefaultMoon = glm::normalize(glm::vec3(0.45f, 0.55f, 0.7f));  // toward the moon
const glm::vec3 kMoonLight{0.42f, 0.47f, 0.62f};
const glm::vec3 kSkyAmbient{0.24f, 0.27f, 0.38f};
const glm::vec3 kGroundAmbient{0.12f, 0.12f, 0.17f};
// Density per world unit: at 100 units exp(-1), about 37 %, of a surface's own colour is left.
constexpr float kFogDensity = 0.01f;
constexpr size_t kMaxGlows = 128;
// exp(-5.5) of a surface's colour is left past this distance: under one step of 8-bit colour.
constexpr float kFogGone = 5.5f / kFogDensity;
// Round shapes under these radii on screen (pixels of the view) take coarser segments.
constexpr float kCoarseUnderPx = 6, kFineOverPx = 40;
// Merged meshes of small parts (door handles, window frames, fixtures) are left out past this distance.
constexpr float kNearDetail = 120;


// The pose is multiplied on the right, so it acts inside the object's own space: with a local
// scale of 2 and no rotation, a pose offset of 1 moves the object by 2 units in its parent's
// space. A null pose leaves the plain transform.
glm::mat4 localMatrix(const Transform& t, const Pose* pose) {
  glm::mat4 m = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                glm::scale(glm::mat4(1), t.localScale());
  if (pose)
    m = m * glm::translate(glm::mat4(1), pose->offset) * glm::mat4_cast(pose->rotation) *
        glm::scale(glm::mat4(1), pose->scale);
  return m;
}

// glm stores matrices column by column as GL expects, hence no transposing.
void setMat4(GLint loc, const glm::mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
void setVec3(GLint loc, glm::vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

}  // namespace

// ---- items -----------------------------------------------------------------------

struct WorldPass::Item {
  // Shape, lod, both textures and the mirrored flag together decide which items can share one draw
  // call.
  ShapeKind shape;
  int lod;  // detail level of round shapes (0 the finest)
  const GlTexture* tex;
  const GlTexture* detail;
  bool mirrored;
  float depth;  // along the view
  // Bounding sphere in world space; collect() grows the batch's box from it.
  glm::vec3 centre;
  float radius;
  MeshInstance inst;
};

// A run of neighbouring instances in instances_ that one draw call covers; `first` and `count`
// index that array, which opaque and transparent batches share.
struct WorldPass::Batch {
  ShapeKind shape;
  int lod;
  const GlTexture* tex;
  const GlTexture* detail;
  bool mirrored;
  size_t first, count;
  // Decides which point lights reach the batch, so it must enclose all its instances.
  glm::vec3 lo, hi;  // bounds of the instances
};

WorldPass::WorldPass(TextureCache& textures, bool gles) : textures_(textures), gles_(gles) {
  // Programmes are built when first needed or by warmUp(), so that the first frame comes quickly.
  glGenVertexArrays(1, &skyVao_);
  // A vertex is nine floats, 36 bytes: position at byte 0, texture coordinates at 12, colour with
  // alpha at 20. The quads built in drawView() and drawStars(), and the division by 9 in
  // drawUnlit(), must keep to this layout.
  glGenVertexArrays(1, &unlitVao_);
  glGenBuffers(1, &unlitVbo_);
  glBindVertexArray(unlitVao_);
  glBindBuffer(GL_ARRAY_BUFFER, unlitVbo_);
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

// `v` is an index into kLightVariants, not a number of lights: v = 3 builds a programme with 4
// light slots. The returned reference stays valid for the life of the pass, because a filled slot
// is not replaced.
GlProgram& WorldPass::meshProgram(int v, bool cutout, Texturing texturing, bool baked) {
  auto& slot = meshes_[baked ? 1 : 0][v][cutout ? 1 : 0][texturing];
  if (!slot) {
    auto p = std::make_unique<GlProgram>();
    std::string defines = "#define POINT_LIGHTS " + std::to_string(kLightVariants[v]) + "\n";
    if (baked) defines += "#define BAKED\n";
    if (cutout) defines += "#define CUTOUT\n";
    if (texturing == Untextured) defines += "#define UNTEXTURED\n";
    if (texturing == WithDetail) defines += "#define DETAIL\n";
    std::string err;
    if (!p->build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, gles_, err, defines))
      throw std::runtime_error(err);
    // Stored only after a successful build, so a failed one leaves the slot empty and the next
    // call tries again.
    slot = std::move(p);
  }
  return *slot;
}

// An id of 0 marks a programme that is not built yet; the other calls cost just this test.
GlProgram& WorldPass::program(GlProgram& p, const char* name, const char* vertex, const char* fragment) {
  if (!p.id()) {
    std::string err;
    if (!p.build(name, vertex, fragment, gles_, err)) throw std::runtime_error(err);
  }
  return p;
}

GlProgram& WorldPass::skyProgram() { return program(sky_, "sky", shaders::kSkyVertex, shaders::kSkyFragment); }
GlProgram& WorldPass::unlitProgram() {
  return program(unlit_, "unlit", shaders::kUnlitVertex, shaders::kUnlitFragment);
}
GlProgram& WorldPass::depthProgram() {
  return program(depth_, "depth", shaders::kDepthVertex, shaders::kDepthFragment);
}
// Same shaders as depthProgram(), but compiled with BAKED for the vertices of the merged meshes.
GlProgram& WorldPass::depthMergedProgram() {
  if (!depthMerged_.id()) {
    std::string err;
    if (!depthMerged_.build("depth", shaders::kDepthVertex, shaders::kDepthFragment, gles_, err, "#define BAKED\n"))
      throw std::runtime_error(err);
  }
  return depthMerged_;
}
GlProgram& WorldPass::presentProgram() {
  return program(present_, "present", shaders::kPresentVertex, shaders::kPresentFragment);
}

// Builds at most one programme per call and returns, so the caller spreads the cost by calling it
// once a frame. Programmes that drawing has already built are passed over, and once none is left a
// call does nothing.
void WorldPass::warmUp() {
  const struct {
    GlProgram* made;
    GlProgram& (WorldPass::*make)();
  } basics[] = {{&depth_, &WorldPass::depthProgram},
                {&sky_, &WorldPass::skyProgram},
                {&unlit_, &WorldPass::unlitProgram},
                {&present_, &WorldPass::presentProgram},
                {&depthMerged_, &WorldPass::depthMergedProgram}};
  for (const auto& b : basics)
    if (!b.made->id()) {
      (this->*b.make)();
      return;
    }
  // Fewest lights first. Merged meshes are drawn without cut-out, so that pair is left out;
  // programmes with a detail texture are not prepared here and get compiled when a mesh first
  // needs one.
  for (int v = 0; v < 4; ++v)
    for (bool baked : {false, true})
      for (bool cutout : {false, true})
        for (Texturing t : {Untextured, MainTexture})
          if (!(baked && cutout) && !meshes_[baked ? 1 : 0][v][cutout ? 1 : 0][t]) {
            meshProgram(v, cutout, t, baked);
            return;
          }
}

// Deletes GL names, so the context they were made in must still be current.
WorldPass::~WorldPass() {
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteVertexArrays(1, &unlitVao_);
  glDeleteBuffers(1, &unlitVbo_);
}

void WorldPass::setScale(float scale) { scale_ = std::clamp(scale, ViewScale::kMin, ViewScale::kMax); }

// Width and height are the window's in pixels. At scale 0.75 a window of 1280 x 720 is drawn at
// 960 x 540 and then stretched.
void WorldPass::draw(const SceneIndex& index, const Animator& poses, int width, int height) {
  int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale_)));
  int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale_)));
  // The tests run from left to right, so the buffer is bound only when a smaller view is really
  // wanted; a failed bind falls back to drawing at full size.
  if (scale_ >= 1 || (w >= width && h >= height) || !offscreen_.bind(w, h, gles_)) {
    if (!offscreen_.made()) scale_ = 1;  // no off-screen buffer here: draw at full size from now on
    offscreen_.release();                // back at full size: give the buffer's memory back
    drawView(index, poses, width, height);
    return;
  }
  // drawView() binds no framebuffer itself: it draws into whichever one is bound when it is
  // called.
  drawView(index, poses, w, h);
  offscreen_.present(presentProgram(), skyVao_, w, h, width, height);
}

// Fills world_, skip_, instances_ and stats_ anew for the frame. The steps build on each other:
// matrices before the town and the lights, sorted lights before the batches, opaque depth before
// any sky.
void WorldPass::drawView(const SceneIndex& index, const Animator& poses, int width, int height) {
  stats_ = Stats{};
  glViewport(0, 0, width, height);
  // Both the scissor box and the depth mask also limit glClear, so they are reset before it;
  // otherwise parts of the old picture or old depth would stay.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const auto& objs = index.objects();
  const size_t n = objs.size();
  world_.resize(n);
  // Starts all objects as 1 (not shown). The loop below turns that into 0 (drawn) or 2 (under a
  // disabled figure). world_ keeps old values where skip_ stays 1, so those entries must not be
  // read.
  skip_.assign(n, 1);
  // World matrices with animation poses; `skip_` marks hidden objects and hidden figures.
  ViewCamera* camera = nullptr;
  int cameraIndex = -1;
  for (size_t i = 0; i < n; ++i) {
    const ObjectParts& p = objs[i];
    if (!p.object->shown()) continue;
    glm::mat4 local = localMatrix(p.object->transform(), poses.pose(p.object));
    bool hiddenFigure = p.figure && !p.figure->enabled();
    // Reads the parent's finished matrix, so a parent has to stand before its children in the list
    // and be shown itself. The mark 2 passes down the same way, from a disabled figure to all that
    // hangs below it.
    if (p.parent >= 0) {
      world_[i] = world_[static_cast<size_t>(p.parent)] * local;
      hiddenFigure = hiddenFigure || skip_[static_cast<size_t>(p.parent)] == 2;
    } else {
      world_[i] = local;
    }
    // A 2 hides meshes only: the light loop skips just the value 1, so lamps and lines under a
    // disabled figure still show.
    skip_[i] = hiddenFigure ? 2 : 0;
    // Strictly greater, so among cameras of equal priority the first in the list wins.
    if (p.camera && p.camera->enabled() && (!camera || p.camera->priority > camera->priority)) {
      camera = p.camera;
      cameraIndex = static_cast<int>(i);
    }
  }
  // Without a camera the window stays cleared to the horizon colour and stats_.camera stays false.
  if (!camera) return;
  stats_.camera = true;
  // Needs the world_ and skip_ of this frame, and must run before holds() and meshes() are asked
  // below.
  if (mergeStill_) town_.update(index, world_, skip_, poses, textures_);
  else town_.clear();

  const Transform& ct = objs[static_cast<size_t>(cameraIndex)].object->transform();
  glm::vec3 camPos = ct.position();
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  // Keeps the projection valid for odd camera values: the near plane stays above zero and the far
  // plane at least one unit behind it.
  float nearPlane = std::max(0.01f, camera->nearPlane), farPlane = std::max(nearPlane + 1, camera->farPlane);
  glm::mat4 proj = glm::perspective(std::clamp(camera->fieldOfView, 1.0f, 170.0f) * kDegToRad, aspect, nearPlane, farPlane);
  glm::mat4 view = cameraViewMatrix(camPos, ct.rotation());
  glm::mat4 viewProj = proj * view;
  Frustum frustum(viewProj);
  // proj[1][1] is 1 / tan(half the field of view). At 60 degrees and 1080 pixels this gives 1.732
  // * 540, about 935 pixels for one unit at distance 1.
  const float pixelsPerUnit = proj[1][1] * 0.5f * static_cast<float>(height);  // at unit distance
  glm::vec3 camForward = ct.rotation() * glm::vec3(0, 0, 1);

  // Lights.
  glm::vec3 lightDir = -kDefaultMoon, lightColor = kMoonLight;
  bool haveSun = false;
  struct Point {
    glm::vec3 pos;
    float range;
    glm::vec3 color;
    float score;
    bool merged;  // lights the merged still meshes already: only its glow is drawn
  };
  std::vector<Point> points;
  std::vector<float> lines;
  for (size_t i = 0; i < n; ++i) {
    if (skip_[i] == 1) continue;
    const ObjectParts& p = objs[i];
    for (LightSource* l : p.lights) {
      if (!l->enabled()) continue;
      glm::vec3 color = glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
      if (l->kind == "directional") {
        // Only the first enabled directional light counts; it replaces the default moon light, and
        // further ones are ignored.
        if (!haveSun) {
          lightDir = glm::normalize(glm::mat3(world_[i]) * glm::vec3(0, 0, 1));
          lightColor = color * 0.8f;
          haveSun = true;
        }
        continue;
      }
      glm::vec3 pos(world_[i][3]);
      // The lower bound keeps 1 / range² finite when the light is handed to the shader.
      float range = std::max(0.1f, l->range);
      if (!frustum.sees(pos, range)) continue;
      // The score is the distance from the camera to the edge of the light's reach, negative when
      // the camera stands inside it. A light 15 away with range 10 scores 5 and comes after one 6
      // away with range 2, which scores 4.
      points.push_back({pos, range, color, glm::length(pos - camPos) - range, town_.holds(i)});
    }
    if (p.line && p.line->enabled()) {
      const LineStrip& ls = *p.line;
      glm::vec3 a = ls.start, b = ls.end, mid = (a + b) * 0.5f;
      // Perpendicular to both the line and the direction to the camera, so the flat strip turns
      // its broad side to the viewer. Start and end are used as world positions; the object's
      // matrix is not applied.
      glm::vec3 side = glm::cross(b - a, camPos - mid);
      // A line of no length, or one pointing straight at the camera, has no such side, and
      // normalizing it would give NaN.
      if (glm::length(side) < 1e-6f) continue;
      side = glm::normalize(side) * (ls.width * 0.5f);
      const float c[4] = {ls.color.r, ls.color.g, ls.color.b, ls.color.a};
      glm::vec3 q[4] = {a - side, a + side, b + side, b - side};
      const float uv[4][2] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
      for (int k : {0, 1, 2, 0, 2, 3})
        lines.insert(lines.end(), {q[k].x, q[k].y, q[k].z, uv[k][0], uv[k][1], c[0], c[1], c[2], c[3]});
    }
  }
  // Nearest first, so that lightsFor() and the limit on glows can simply stop when they are full.
  std::sort(points.begin(), points.end(), [](const Point& x, const Point& y) { return x.score < y.score; });

  // Meshes.
  std::vector<Item> opaque, clear;
  const GlTexture& white = textures_.white();
  for (size_t i = 0; i < n; ++i) {
    const ObjectParts& p = objs[i];
    if (skip_[i] || p.rect || p.meshes.empty()) continue;
    const bool held = town_.holds(i);
    for (MeshView* mv : p.meshes) {
      // Merged objects leave only their round shapes to this loop; their other shapes are drawn
      // through town_. The skipped ones do not count in stats_.meshes.
      if (!mv->enabled() || (held && !isRound(shapeFromName(mv->shape)))) continue;
      ++stats_.meshes;
      // Culled before the rest of its item is worked out.
      glm::vec3 centre;
      float radius;
      meshBounds(*mv, world_[i], centre, radius);
      if (!frustum.sees(centre, radius)) continue;
      float distance = glm::length(centre - camPos);
      // Past this the fog has swallowed a surface: it would be drawn in the horizon colour.
      if (distance - radius > kFogGone) continue;
      MeshItem m = meshItem(*mv, world_[i], textures_);
      ++stats_.drawn;
      Item it;
      it.shape = m.shape;
      // Round shapes far away or small on screen take fewer segments (radius on screen, in pixels).
      float onScreen = distance > m.radius ? m.radius * pixelsPerUnit / distance : 1e9f;
      // With the 935 pixels per unit from above, a ball of radius 0.5 at 20 units covers about 23
      // pixels and gets level 1; at 100 units it is under 5 pixels and gets level 2. A camera
      // inside the sphere gets the finest level.
      it.lod = onScreen < kCoarseUnderPx ? 2 : onScreen < kFineOverPx ? 1 : 0;
      it.tex = m.tex;
      it.detail = m.detail;
      it.mirrored = m.mirrored;
      it.inst = m.inst;
      it.depth = glm::dot(m.centre - camPos, camForward);
      it.centre = m.centre;
      it.radius = m.radius;
      (m.transparent ? clear : opaque).push_back(it);
    }
  }
  // Sorting by everything a draw call has to share puts equal items side by side, which is what
  // lets collect() join them.
  std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    if (a.shape != b.shape) return a.shape < b.shape;
    if (a.lod != b.lod) return a.lod < b.lod;
    if (a.tex != b.tex) return a.tex < b.tex;
    if (a.detail != b.detail) return a.detail < b.detail;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    return a.depth < b.depth;  // front to back inside a batch
  });
  // Blending needs the farthest first, whatever the shape or texture. Transparent items therefore
  // share a batch only when they happen to be neighbours in depth.
  std::sort(clear.begin(), clear.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  instances_.clear();
  std::vector<Batch> batches;
  auto collect = [&](const std::vector<Item>& items) {
    // Batches made by an earlier call are closed: without this the first transparent item could
    // join the last opaque batch and be drawn as opaque.
    size_t start = batches.size();
    for (const Item& it : items) {
      glm::vec3 r(it.radius);
      Batch* b = batches.size() > start ? &batches.back() : nullptr;
      if (b && b->shape == it.shape && b->lod == it.lod && b->tex == it.tex && b->detail == it.detail && b->mirrored == it.mirrored) {
        ++b->count;
        b->lo = glm::min(b->lo, it.centre - r);
        b->hi = glm::max(b->hi, it.centre + r);
      } else {
        // instances_.size() is read before the item is appended, so it is the index of this
        // batch's first instance.
        batches.push_back({it.shape, it.lod, it.tex, it.detail, it.mirrored, instances_.size(), 1, it.centre - r, it.centre + r});
      }
      instances_.push_back(it.inst);
    }
    return batches.size() - start;
  };
  size_t opaqueBatches = collect(opaque);
  collect(clear);
  // One upload after both calls, since the batches' indices count through opaque and transparent
  // instances alike.
  buffers_.uploadInstances(instances_.data(), instances_.size());

  // Each batch takes the nearest point lights that reach its bounds; the
  // programme with the fewest light slots that hold them draws it.
  // Lights the merged meshes hold already are left out: no pixel pays for more than four.
  auto lightsFor = [&](glm::vec3 lo, glm::vec3 hi, float* pos, float* col) {
    int n = 0;
    for (const Point& pt : points) {
      if (n == shaders::kMaxPointLights) break;
      if (pt.merged) continue;
      // The point of the box closest to the light: for a box from 0 to 10 on x and a light at x =
      // 13, that is x = 10, so the light needs a range of at least 3. A light inside the box has
      // distance 0.
      glm::vec3 nearest = glm::clamp(pt.pos, lo, hi);
      if (glm::dot(nearest - pt.pos, nearest - pt.pos) > pt.range * pt.range) continue;
      glm::vec3 rel = pt.pos - camPos;
      pos[n * 4] = rel.x;
      pos[n * 4 + 1] = rel.y;
      pos[n * 4 + 2] = rel.z;
      pos[n * 4 + 3] = 1.0f / (pt.range * pt.range);
      col[n * 4] = pt.color.r;
      col[n * 4 + 1] = pt.color.g;
      col[n * 4 + 2] = pt.color.b;
      col[n * 4 + 3] = 0;
      ++n;
    }
    // The smallest programme with enough slots: three lights take variant 3 with four slots, one
    // of them blank. The search has no end of its own, so kMaxPointLights must not exceed the last
    // entry of kLightVariants.
    int variant = 0;
    while (kLightVariants[variant] < n) ++variant;
    // Unused slots of the programme add nothing.
    for (int k = n; k < kLightVariants[variant]; ++k) {
      pos[k * 4] = pos[k * 4 + 1] = pos[k * 4 + 2] = 0;
      pos[k * 4 + 3] = 1;
      col[k * 4] = col[k * 4 + 1] = col[k * 4 + 2] = col[k * 4 + 3] = 0;
    }
    // The largest number of lights on a single draw, not a sum over the frame.
    stats_.lights = std::max(stats_.lights, static_cast<size_t>(n));
    return variant;
  };
  // The factor is 1 / ln 2, which makes exp2(-d * fogK) equal to exp(-d * kFogDensity).
  const float fogK = kFogDensity * 1.4426950f;  // for exp2
  GlProgram* current = nullptr;
  auto useMesh = [&](GlProgram& prog, int variant, const float* pos, const float* col) {
    // Values that hold for the whole frame are set only when the programme changes, the lights on
    // each call. Code that uses another programme in between must reset `current`, or the next
    // mesh would be drawn with that one still active.
    if (current != &prog) {
      current = &prog;
      prog.use();
      setMat4(prog.uniform("uViewProj"), viewProj);
      setVec3(prog.uniform("uCameraPos"), camPos);
      setVec3(prog.uniform("uLightDir"), lightDir);
      setVec3(prog.uniform("uLightColor"), lightColor);
      setVec3(prog.uniform("uSkyAmbient"), kSkyAmbient);
      setVec3(prog.uniform("uGroundAmbient"), kGroundAmbient);
      setVec3(prog.uniform("uFogColor"), kHorizon);
      glUniform1f(prog.uniform("uFogDensity"), fogK);
      glUniform1i(prog.uniform("uTex"), 0);
      glUniform1i(prog.uniform("uDetail"), 1);
    }
    if (int count = kLightVariants[variant]) {
      glUniform4fv(prog.uniform("uPointPos"), count, pos);
      glUniform4fv(prog.uniform("uPointColor"), count, col);
    }
  };
  auto drawSky = [&] {
    glDepthMask(GL_FALSE);
    // Less-or-equal also lets through what lies exactly at the cleared depth of 1, which plain
    // less would reject.
    glDepthFunc(GL_LEQUAL);
    GlProgram& sky = skyProgram();
    sky.use();
    current = &sky;
    setMat4(sky.uniform("uInvViewProj"), glm::inverse(viewProj));
    setVec3(sky.uniform("uZenith"), kZenith);
    setVec3(sky.uniform("uHorizon"), kHorizon);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    // Three vertices with no attributes; the empty vertex array is bound because core profiles
    // refuse to draw without one.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    drawStars(viewProj, camPos, ct.rotation(), -lightDir, farPlane, camera->fieldOfView, height);
    glDepthFunc(GL_LESS);
    // drawStars() has switched to the unlit programme, so the next mesh must set up its own again.
    current = nullptr;
  };
  // The merged still meshes in view, nearest first; those of small parts only near by.
  std::vector<std::pair<float, const StaticTown::Mesh*>> town;
  for (const StaticTown::Mesh& m : town_.meshes()) {
    // Distance to the closest point of the mesh's box, 0 when the camera is inside, so a long mesh
    // is not dropped while one end of it is near.
    glm::vec3 nearest = glm::clamp(camPos, m.lo, m.hi);
    float distance = glm::length(nearest - camPos);
    if (distance > kFogGone || (m.nearOnly && distance > kNearDetail) || !frustum.seesBox(m.lo, m.hi)) continue;
    town.emplace_back(distance, &m);
  }
  std::sort(town.begin(), town.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Merged triangles all face outwards (the batcher turns mirrored parts' round).
  auto cullFor = [](bool twoSided) {
    if (twoSided) {
      glDisable(GL_CULL_FACE);
      return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
  };
  glEnable(GL_DEPTH_TEST);
  // Their depth first, nearest first, then their colour: each of their pixels is shaded once.
  GlProgram& depthMerged = depthMergedProgram();
  depthMerged.use();
  setMat4(depthMerged.uniform("uViewProj"), viewProj);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthFunc(GL_LESS);
  for (const auto& [distance, m] : town) {
    cullFor(m->twoSided);
    town_.draw(*m);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The colour pass meets its own depth from the pass before, so equal depth has to count as
  // visible.
  glDepthFunc(GL_LEQUAL);
  for (const auto& [distance, m] : town) {
    float pos[shaders::kMaxPointLights * 4], col[shaders::kMaxPointLights * 4];
    int variant = lightsFor(m->lo, m->hi, pos, col);
    // A detail texture decides first. Otherwise the shared white texture means plain colour, and
    // the programme that does no sampling is enough.
    Texturing texturing = m->detail ? WithDetail : m->texture == &white ? Untextured : MainTexture;
    useMesh(meshProgram(variant, false, texturing, true), variant, pos, col);
    cullFor(m->twoSided);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m->texture->id);
    if (m->detail) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, m->detail->id);
    }
    town_.draw(*m);
    ++stats_.batches;
    ++stats_.merged;
  }
  // Depth of the rest, then their colour: each pixel of them is shaded once.
  current = nullptr;
  GlProgram& depth = depthProgram();
  depth.use();
  setMat4(depth.uniform("uViewProj"), viewProj);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // The merged meshes' depth is still in the buffer, so instanced parts behind them are rejected
  // here already.
  glDepthFunc(GL_LESS);
  for (size_t b = 0; b < opaqueBatches; ++b) {
    const Batch& bt = batches[b];
    // A plane is visible from both sides. For the other shapes, mirroring reverses the winding of
    // the triangles, so the front face is swapped or their inner sides would show.
    if (bt.shape == ShapeKind::Plane) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(bt.mirrored ? GL_CCW : GL_CW);
    }
    buffers_.draw(bt.shape, bt.first, bt.count, bt.lod);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Opaque depth is complete from here on. Transparent meshes are tested against it but write
  // none, so they do not cut holes into one another.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  for (size_t b = 0; b < batches.size(); ++b) {
    const Batch& bt = batches[b];
    bool transparent = b >= opaqueBatches;
    // Reached once, at the first transparent batch; when there is none, the check after the loop
    // draws the sky instead, so it is drawn once either way.
    if (b == opaqueBatches) {
      // The sky fills what the opaque meshes left, then the transparent ones go over it.
      drawSky();
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    float pos[shaders::kMaxPointLights * 4], col[shaders::kMaxPointLights * 4];
    int variant = lightsFor(bt.lo, bt.hi, pos, col);
    Texturing texturing = bt.detail ? WithDetail : bt.tex == &white ? Untextured : MainTexture;
    useMesh(meshProgram(variant, transparent, texturing), variant, pos, col);
    if (bt.shape == ShapeKind::Plane || transparent) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(bt.mirrored ? GL_CCW : GL_CW);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, bt.tex->id);
    if (bt.detail) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, bt.detail->id);
    }
    buffers_.draw(bt.shape, bt.first, bt.count, bt.lod);
    ++stats_.batches;
  }
  if (opaqueBatches == batches.size()) drawSky();
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);

  // Lines, then the glow of every lit point light in view.
  if (!lines.empty()) drawUnlit(viewProj, camPos, lines, white.id, false, kFogDensity);
  std::vector<float> glows;
  glm::vec3 right = ct.rotation() * glm::vec3(1, 0, 0), up = ct.rotation() * glm::vec3(0, 1, 0);
  for (size_t k = 0; k < points.size() && k < kMaxGlows; ++k) {
    const Point& pt = points[k];
    // Half the edge of the glow quad: a range of 10 gives 0.9 units, and the limit of 2.5 is
    // reached at a range of about 37.
    float size = std::min(2.5f, 0.3f + 0.06f * pt.range);
    // Limits the colour only for the glow, so that a very intense lamp does not turn into a white
    // blot; its light on meshes keeps full strength.
    glm::vec3 c = glm::min(pt.color, glm::vec3(1.5f));
    glm::vec3 r = right * size, u = up * size;
    glm::vec3 q[4] = {pt.pos - r - u, pt.pos + r - u, pt.pos + r + u, pt.pos - r + u};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int v : {0, 1, 2, 0, 2, 3})
      glows.insert(glows.end(), {q[v].x, q[v].y, q[v].z, uv[v][0], uv[v][1], c.r, c.g, c.b, 0.85f});
  }
  if (!glows.empty()) drawUnlit(viewProj, camPos, glows, textures_.get("glow").id, true, kFogDensity);
  // Undoes what drawUnlit() left behind: depth writes come back on for the next frame, blending
  // and depth test go off for whatever is drawn after the view.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void WorldPass::drawStars(const glm::mat4& viewProj, glm::vec3 camPos, glm::quat camRot, glm::vec3 moonDir,
                          float farPlane, float fovDeg, int height) {
  // Far away, inside the far plane; sized to about one and a half pixels.
  const float r = farPlane * 0.9f;
  // Height of one pixel at distance 1, about 0.00107 for 60 degrees and 1080 pixels. Multiplied by
  // the distance r it gives a star the same size on screen for any far plane.
  const float pixel = 2 * std::tan(std::clamp(fovDeg, 1.0f, 170.0f) * kDegToRad * 0.5f) / static_cast<float>(std::max(1, height));
  glm::vec3 right = camRot * glm::vec3(1, 0, 0), up = camRot * glm::vec3(0, 1, 0);
  std::vector<float> v;
  // 54 floats per star: six vertices of nine floats.
  v.reserve(kStars * 54);
  auto quadAt = [&](glm::vec3 dir, float half, glm::vec3 c, float a) {
    glm::vec3 p = camPos + dir * r, rr = right * half, uu = up * half;
    glm::vec3 q[4] = {p - rr - uu, p + rr - uu, p + rr + uu, p - rr + uu};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) v.insert(v.end(), {q[k].x, q[k].y, q[k].z, uv[k][0], uv[k][1], c.r, c.g, c.b, a});
  };
  for (size_t i = 0; i < kStars; ++i) {
    // Directions spread over the upper sky, the same every frame.
    float u = hash01(static_cast<uint32_t>(i), 11), w = hash01(static_cast<uint32_t>(i), 12);
    // Squaring crowds the stars towards the horizon: w = 0.5 gives y = 0.28 instead of 0.52. The
    // 0.04 keeps them just above it.
    float y = 0.04f + 0.96f * w * w;
    // `ring` is the horizontal part that makes the direction one unit long; the max() guards the
    // root against a rounding error when y is close to 1.
    float az = u * 6.2831853f, ring = std::sqrt(std::max(0.0f, 1 - y * y));
    glm::vec3 dir(std::cos(az) * ring, y, std::sin(az) * ring);
    float b = 0.35f + 0.65f * hash01(static_cast<uint32_t>(i), 13);
    // Brighter stars are also larger: b = 0.35 gives a half size of about 0.78 pixels, b = 1 gives
    // 1.1.
    quadAt(dir, r * pixel * (0.6f + 0.5f * b), glm::vec3(0.9f, 0.92f, 1.0f) * b, 1);
  }
  // Fog density 0, because at nine tenths of the far plane's distance fog could swallow stars and
  // moon.
  drawUnlit(viewProj, camPos, v, textures_.get("glow").id, true, 0);
  v.clear();
  glm::vec3 m = glm::normalize(moonDir);
  // A wide additive halo first, then the disc with normal blending over it, so that the disc
  // covers the stars behind it. Both sizes are fractions of r, so the moon keeps its angle: 0.035
  // is about 2 degrees from centre to edge.
  quadAt(m, r * 0.16f, {0.22f, 0.24f, 0.32f}, 1);
  drawUnlit(viewProj, camPos, v, textures_.get("glow").id, true, 0);
  v.clear();
  quadAt(m, r * 0.035f, {1.0f, 0.97f, 0.86f}, 1);
  drawUnlit(viewProj, camPos, v, textures_.get("circle").id, false, 0);
}

// Draws triangles already placed in world space, nine floats a vertex. It leaves blending and
// depth test on and depth writes off, and callers rely on that or reset it.
void WorldPass::drawUnlit(const glm::mat4& viewProj, glm::vec3 camPos, const std::vector<float>& verts, GLuint tex,
                          bool additive, float fogDensity) {
  GlProgram& unlit = unlitProgram();
  unlit.use();
  setMat4(unlit.uniform("uViewProj"), viewProj);
  setVec3(unlit.uniform("uCameraPos"), camPos);
  glUniform1f(unlit.uniform("uFogDensity"), fogDensity);
  setVec3(unlit.uniform("uFogColor"), kHorizon);
  glUniform1i(unlit.uniform("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glEnable(GL_BLEND);
  // Additive quads only brighten what is there, so overlapping glows need no sorting.
  if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(unlitVao_);
  // The vertex array does not remember this binding, so it must be made again before the upload or
  // the data would go to another buffer.
  glBindBuffer(GL_ARRAY_BUFFER, unlitVbo_);
  // Fresh storage for every upload: the draws queued on the old data need not finish first.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 9));
}

}  // namespace sc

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
const glm::vec3 kHorizon{0.08f, 0.11f, 0.22f};
const glm::vec3 kDefaultMoon = glm::normalize(glm::vec3(0.45f, 0.55f, 0.7f));  // toward the moon
const glm::vec3 kMoonLight{0.42f, 0.47f, 0.62f};
const glm::vec3 kSkyAmbient{0.24f, 0.27f, 0.38f};
const glm::vec3 kGroundAmbient{0.12f, 0.12f, 0.17f};
constexpr float kFogDensity = 0.01f;
constexpr size_t kMaxGlows = 128;
// exp(-5.5) of a surface's colour is left past this distance: under one step of 8-bit colour.
constexpr float kFogGone = 5.5f / kFogDensity;
// Merged meshes of small parts (door handles, window frames, fixtures) are left out past this distance.
constexpr float kNearDetail = 120;

glm::mat4 localMatrix(const Transform& t, const Pose* pose) {
  glm::mat4 m = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                glm::scale(glm::mat4(1), t.localScale());
  if (pose)
    m = m * glm::translate(glm::mat4(1), pose->offset) * glm::mat4_cast(pose->rotation) *
        glm::scale(glm::mat4(1), pose->scale);
  return m;
}

void setMat4(GLint loc, const glm::mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
void setVec3(GLint loc, glm::vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

// Whether `o` is `top` or below it.
bool under(const SceneObject* o, const SceneObject* top) {
  for (; o && top; o = o->parent())
    if (o == top) return true;
  return false;
}

// Two-sided faces are all drawn; the rest lose their back faces, mirrored ones wound the other way.
void setCulling(bool twoSided, bool mirrored) {
  if (twoSided) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(mirrored ? GL_CCW : GL_CW);
}

// The main texture on unit 0 and the detail texture, when there is one, on unit 1.
void bindTextures(const GlTexture* main, const GlTexture* detail) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, main->id);
  if (detail) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, detail->id);
  }
}

}  // namespace

// ---- one view ---------------------------------------------------------------------

// What the phases of one frame's view hand on to each other.
struct WorldPass::View {
  int width = 1, height = 1;  // pixels
  const ViewCamera* camera = nullptr;
  size_t cameraIndex = 0;  // scene order
  glm::vec3 camPos{0}, camForward{0, 0, 1};
  glm::quat camRot{1, 0, 0, 0};
  float farPlane = 1;
  float fov = 60;        // vertical, degrees, as this view's shape widens it
  glm::vec3 sightTo{0};  // what the camera keeps in sight, and how far round (0: nothing)
  float sightReach = 0;
  const SceneObject* sightSubject = nullptr;
  glm::mat4 viewProj{1};
  Frustum frustum{glm::mat4(1)};
  float pixelsPerUnit = 1;  // on screen at unit distance
  glm::vec3 lightDir = -kDefaultMoon, lightColor = kMoonLight;
  std::vector<ViewLight> points;  // nearest first
  std::vector<float> lines;       // unlit vertices of the line renderers
  std::vector<ViewItem> opaque, clear;
  std::vector<ViewItem> overlay;   // drawn last, over the world (WorldOverlay.cpp)
  std::vector<ViewBatch> batches;  // the opaque ones first
  size_t opaqueBatches = 0;
  std::vector<std::pair<float, const StaticTown::Mesh*>> town;  // merged meshes in view, nearest first
  std::vector<LightSet> townLights, batchLights;                // one per entry of `town` and `batches`
  GlProgram* current = nullptr;  // the programme in use, its frame uniforms set
};

WorldPass::WorldPass(TextureCache& textures, bool gles) : textures_(textures), gles_(gles) {
  // Programmes are built when first needed or by warmUp(), so that the first frame comes quickly.
  listPrimes();
  glGenVertexArrays(1, &skyVao_);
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
    slot = std::move(p);
  }
  return *slot;
}

GlProgram& WorldPass::program(GlProgram& p, const char* name, const char* vertex, const char* fragment) {
  if (!p.id()) {
    std::string err;
    if (!p.build(name, vertex, fragment, gles_, err)) throw std::runtime_error(err);
  }
  return p;
}

GlProgram& WorldPass::skyProgram() {
  return program(sky_, "sky", shaders::kSkyVertex, shaders::kSkyFragment);
}
GlProgram& WorldPass::unlitProgram() {
  return program(unlit_, "unlit", shaders::kUnlitVertex, shaders::kUnlitFragment);
}
GlProgram& WorldPass::depthProgram() {
  return program(depth_, "depth", shaders::kDepthVertex, shaders::kDepthFragment);
}
GlProgram& WorldPass::depthMergedProgram() {
  if (!depthMerged_.id()) {
    std::string err;
    if (!depthMerged_.build("depth", shaders::kDepthVertex, shaders::kDepthFragment, gles_, err,
                            "#define BAKED\n"))
      throw std::runtime_error(err);
  }
  return depthMerged_;
}
GlProgram& WorldPass::presentProgram() {
  return program(present_, "present", shaders::kPresentVertex, shaders::kPresentFragment);
}

void WorldPass::warmUp() {
  priming_ = true;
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
  for (int v = 0; v < kLightVariantCount; ++v)
    for (bool baked : {false, true})
      for (bool cutout : {false, true})
        for (Texturing t : {Untextured, MainTexture})
          // The merged town's programmes only where it is merged: each linked programme holds
          // about half a megabyte of the GL's memory.
          if (!(baked && (cutout || !mergeStill_)) && !meshes_[baked ? 1 : 0][v][cutout ? 1 : 0][t]) {
            meshProgram(v, cutout, t, baked);
            return;
          }
  if (!compilerReleased_) {
    // Every programme is made: the GL may free what its compiler keeps (Mesa: its built-in
    // functions); a later build takes them up again.
    glReleaseShaderCompiler();
    compilerReleased_ = true;
  }
}

WorldPass::~WorldPass() {
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteVertexArrays(1, &unlitVao_);
  glDeleteBuffers(1, &unlitVbo_);
}

void WorldPass::setScale(float scale) { scale_ = std::clamp(scale, ViewScale::kLowest, ViewScale::kMax); }

void WorldPass::draw(const SceneIndex& index, const Animator& poses, int width, int height) {
  int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale_)));
  int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale_)));
  if (scale_ >= 1 || (w >= width && h >= height) || !offscreen_.bind(w, h, gles_)) {
    if (!offscreen_.made()) scale_ = 1;  // no off-screen buffer here: draw at full size from now on
    offscreen_.release();                // back at full size: give the buffer's memory back
    drawView(index, poses, width, height, 0);
    return;
  }
  drawView(index, poses, w, h, 1);
  offscreen_.present(presentProgram(), skyVao_, w, h, width, height);
}

void WorldPass::drawView(const SceneIndex& index, const Animator& poses, int width, int height, int target) {
  stats_ = Stats{};
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  prime(target);

  View v;
  v.width = width;
  v.height = height;
  if (!placeObjects(index, poses, v)) return;
  stats_.camera = true;
  if (mergeStill_)
    town_.update(index, world_, skip_, poses, textures_);
  else
    town_.clear();
  setCamera(index, v);
  gatherLights(index, v);
  gatherItems(index, v);
  assignLights(v);
  glEnable(GL_DEPTH_TEST);
  drawMerged(v);
  drawDepth(v);
  drawColour(v);
  drawLinesAndGlows(v);
  v.current = nullptr;  // the lines' programme is in use now
  drawOverlay(v, v.overlay, v.viewProj, v.camPos, v.points);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

bool WorldPass::placeObjects(const SceneIndex& index, const Animator& poses, View& v) {
  const auto& objs = index.objects();
  const size_t n = objs.size();
  world_.resize(n);
  skip_.assign(n, Skip::Hidden);
  // World matrices with animation poses; a hidden figure hides the figures under it.
  for (size_t i = 0; i < n; ++i) {
    const ObjectParts& p = objs[i];
    if (!p.object->shown()) continue;
    glm::mat4 local = localMatrix(p.object->transform(), poses.pose(p.object));
    bool hiddenFigure = p.figure && !p.figure->enabled();
    if (p.parent >= 0) {
      world_[i] = world_[static_cast<size_t>(p.parent)] * local;
      hiddenFigure = hiddenFigure || skip_[static_cast<size_t>(p.parent)] == Skip::HiddenFigure;
    } else {
      world_[i] = local;
    }
    skip_[i] = hiddenFigure ? Skip::HiddenFigure : Skip::None;
    if (p.camera && p.camera->enabled() && (!v.camera || p.camera->priority > v.camera->priority)) {
      v.camera = p.camera;
      v.cameraIndex = i;
    }
  }
  return v.camera != nullptr;
}

void WorldPass::setCamera(const SceneIndex& index, View& v) const {
  const Transform& ct = index.objects()[v.cameraIndex].object->transform();
  const ViewCamera& camera = *v.camera;
  v.camPos = ct.position();
  v.camRot = ct.rotation();
  float aspect = v.height > 0 ? static_cast<float>(v.width) / static_cast<float>(v.height) : 1;
  float nearPlane = std::max(0.01f, camera.nearPlane);
  v.farPlane = std::max(nearPlane + 1, camera.farPlane);
  v.fov = camera.verticalFov(aspect);
  glm::mat4 proj = glm::perspective(v.fov * kDegToRad, aspect, nearPlane, v.farPlane);
  v.viewProj = proj * cameraViewMatrix(v.camPos, v.camRot);
  v.sightTo = camera.sightTo;
  v.sightReach = camera.sightReach;
  v.sightSubject = camera.sightSubject;
  v.frustum = Frustum(v.viewProj);
  v.pixelsPerUnit = proj[1][1] * 0.5f * static_cast<float>(v.height);
  v.camForward = v.camRot * glm::vec3(0, 0, 1);
}

void WorldPass::gatherLights(const SceneIndex& index, View& v) {
  const auto& objs = index.objects();
  bool haveSun = false;
  for (size_t i = 0; i < objs.size(); ++i) {
    if (skip_[i] == Skip::Hidden) continue;
    const ObjectParts& p = objs[i];
    for (LightSource* l : p.lights) {
      if (!l->enabled()) continue;
      glm::vec3 color = glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
      if (l->kind == "directional") {
        if (!haveSun) {
          v.lightDir = glm::normalize(glm::mat3(world_[i]) * glm::vec3(0, 0, 1));
          v.lightColor = color * 0.8f;
          haveSun = true;
        }
        continue;
      }
      glm::vec3 pos(world_[i][3]);
      float range = std::max(0.1f, l->range);
      if (!v.frustum.sees(pos, range)) continue;
      v.points.push_back({pos, range, color, glm::length(pos - v.camPos) - range, town_.holds(i)});
    }
    if (p.line && p.line->enabled()) {
      const LineStrip& ls = *p.line;
      glm::vec3 a = ls.start, b = ls.end, mid = (a + b) * 0.5f;
      glm::vec3 side = glm::cross(b - a, v.camPos - mid);
      if (glm::length(side) < 1e-6f) continue;
      side = glm::normalize(side) * (ls.width * 0.5f);
      const float c[4] = {ls.color.r, ls.color.g, ls.color.b, ls.color.a};
      glm::vec3 q[4] = {a - side, a + side, b + side, b - side};
      for (int k : {0, 1, 2, 0, 2, 3})
        v.lines.insert(v.lines.end(), {q[k].x, q[k].y, q[k].z, 0.5f, 0.5f, c[0], c[1], c[2], c[3]});
    }
  }
  std::sort(v.points.begin(), v.points.end(),
            [](const ViewLight& x, const ViewLight& y) { return x.score < y.score; });
}

void WorldPass::gatherItems(const SceneIndex& index, View& v) {
  const auto& objs = index.objects();
  for (size_t i = 0; i < objs.size(); ++i) {
    const ObjectParts& p = objs[i];
    if (skip_[i] != Skip::None || p.rect || p.meshes.empty()) continue;
    const bool held = town_.holds(i);
    for (MeshView* mv : p.meshes) {
      if (!mv->enabled() || (held && !isRound(shapeFromName(mv->shape)))) continue;
      ++stats_.meshes;
      // Culled before the rest of its item is worked out.
      glm::vec3 centre;
      float radius;
      meshBounds(*mv, world_[i], centre, radius);
      if (!v.frustum.sees(centre, radius)) continue;
      float distance = glm::length(centre - v.camPos);
      // Past this the fog has swallowed a surface: it would be drawn in the horizon colour.
      if (distance - radius > kFogGone) continue;
      MeshItem m = meshItem(*mv, world_[i], textures_);
      if (m.detail) noteDetail();
      // Standing between the camera and what it keeps in sight: see-through.
      if (float a = m.overlay ? 1 : sightAlpha(m.centre, m.radius, v.camPos, v.sightTo, v.sightReach);
          a < 1 && !under(p.object, v.sightSubject)) {
        m.inst.color[3] *= a;
        m.transparent = true;
      }
      ++stats_.drawn;
      // Round shapes far away or small on screen take fewer segments (radius on screen, in pixels).
      float onScreen = distance > m.radius ? m.radius * v.pixelsPerUnit / distance : 1e9f;
      ViewItem it{m.shape,    detailLevel(onScreen),
                  m.tex,      m.detail,
                  m.mirrored, glm::dot(m.centre - v.camPos, v.camForward),
                  m.centre,   m.radius,
                  m.inst};
      (m.overlay ? v.overlay : m.transparent ? v.clear : v.opaque).push_back(it);
    }
  }
  sortItems(v.opaque, v.clear);
  instances_.clear();
  v.opaqueBatches = collectBatches(v.opaque, instances_, v.batches);
  collectBatches(v.clear, instances_, v.batches);
  buffers_.uploadInstances(instances_.data(), instances_.size());

  // The merged still meshes in view, nearest first; those of small parts only near by.
  for (const StaticTown::Mesh& m : town_.meshes()) {
    glm::vec3 nearest = glm::clamp(v.camPos, m.lo, m.hi);
    float distance = glm::length(nearest - v.camPos);
    if (distance > kFogGone || (m.nearOnly && distance > kNearDetail) || !v.frustum.seesBox(m.lo, m.hi))
      continue;
    v.town.emplace_back(distance, &m);
  }
  std::sort(v.town.begin(), v.town.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void WorldPass::assignLights(View& v) {
  // Each draw takes the nearest point lights that reach its bounds; the programme with the
  // fewest light slots that hold them draws it. Lights the merged meshes hold already are
  // left out: no pixel pays for more than four.
  auto take = [&](glm::vec3 lo, glm::vec3 hi) {
    LightSet s = lightsFor(v.points, lo, hi, v.camPos);
    stats_.lights = std::max(stats_.lights, static_cast<size_t>(s.count));
    return s;
  };
  for (const auto& [distance, m] : v.town) v.townLights.push_back(take(m->lo, m->hi));
  for (const ViewBatch& b : v.batches) v.batchLights.push_back(take(b.lo, b.hi));
}

void WorldPass::useMesh(View& v, GlProgram& prog, const LightSet& lights) {
  if (v.current != &prog) {
    v.current = &prog;
    prog.use();
    setMat4(prog.uniform("uViewProj"), v.viewProj);
    setVec3(prog.uniform("uCameraPos"), v.camPos);
    setVec3(prog.uniform("uLightDir"), v.lightDir);
    setVec3(prog.uniform("uLightColor"), v.lightColor);
    setVec3(prog.uniform("uSkyAmbient"), kSkyAmbient);
    setVec3(prog.uniform("uGroundAmbient"), kGroundAmbient);
    setVec3(prog.uniform("uFogColor"), kHorizon);
    glUniform1f(prog.uniform("uFogDensity"), kFogDensity * 1.4426950f);  // for exp2
    glUniform1i(prog.uniform("uTex"), 0);
    glUniform1i(prog.uniform("uDetail"), 1);
  }
  if (int slots = kLightVariants[lights.variant]) {
    glUniform4fv(prog.uniform("uPointPos"), slots, lights.pos);
    glUniform4fv(prog.uniform("uPointColor"), slots, lights.col);
    glUniform1i(prog.uniform("uPointCount"), lights.count);
  }
}

void WorldPass::drawSky(View& v) {
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  GlProgram& sky = skyProgram();
  sky.use();
  setMat4(sky.uniform("uInvViewProj"), glm::inverse(v.viewProj));
  setVec3(sky.uniform("uZenith"), kZenith);
  setVec3(sky.uniform("uHorizon"), kHorizon);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  drawStars(v.viewProj, v.camPos, v.camRot, -v.lightDir, v.farPlane, v.fov, v.height);
  glDepthFunc(GL_LESS);
  v.current = nullptr;
}

void WorldPass::drawMerged(View& v) {
  // Their depth first, nearest first, then their colour: each of their pixels is shaded once.
  GlProgram& depthMerged = depthMergedProgram();
  depthMerged.use();
  setMat4(depthMerged.uniform("uViewProj"), v.viewProj);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthFunc(GL_LESS);
  for (const auto& [distance, m] : v.town) {
    setCulling(m->twoSided, false);
    town_.draw(*m);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  const GlTexture& white = textures_.white();
  for (size_t k = 0; k < v.town.size(); ++k) {
    const StaticTown::Mesh& m = *v.town[k].second;
    if (m.detail) noteDetail();
    Texturing texturing = m.detail ? WithDetail : m.texture == &white ? Untextured : MainTexture;
    useMesh(v, meshProgram(v.townLights[k].variant, false, texturing, true), v.townLights[k]);
    setCulling(m.twoSided, false);
    bindTextures(m.texture, m.detail);
    town_.draw(m);
    ++stats_.batches;
    ++stats_.merged;
  }
  v.current = nullptr;
}

void WorldPass::drawDepth(const View& v) {
  // Depth of the instanced opaque meshes, then their colour: each pixel of them is shaded once.
  GlProgram& depth = depthProgram();
  depth.use();
  setMat4(depth.uniform("uViewProj"), v.viewProj);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthFunc(GL_LESS);
  for (size_t b = 0; b < v.opaqueBatches; ++b) {
    const ViewBatch& bt = v.batches[b];
    setCulling(bt.shape == ShapeKind::Plane, bt.mirrored);
    buffers_.draw(bt.shape, bt.first, bt.count, bt.lod);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void WorldPass::drawColour(View& v) {
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  const GlTexture& white = textures_.white();
  for (size_t b = 0; b < v.batches.size(); ++b) {
    const ViewBatch& bt = v.batches[b];
    bool transparent = b >= v.opaqueBatches;
    if (b == v.opaqueBatches) {
      // The sky fills what the opaque meshes left, then the transparent ones go over it.
      drawSky(v);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    Texturing texturing = bt.detail ? WithDetail : bt.tex == &white ? Untextured : MainTexture;
    useMesh(v, meshProgram(v.batchLights[b].variant, transparent, texturing), v.batchLights[b]);
    setCulling(bt.shape == ShapeKind::Plane || transparent, bt.mirrored);
    bindTextures(bt.tex, bt.detail);
    buffers_.draw(bt.shape, bt.first, bt.count, bt.lod);
    ++stats_.batches;
  }
  if (v.opaqueBatches == v.batches.size()) drawSky(v);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
}

void WorldPass::drawLinesAndGlows(const View& v) {
  if (!v.lines.empty()) drawUnlit(v.viewProj, v.camPos, v.lines, textures_.white().id, false, kFogDensity);
  // The glow of every lit point light in view, nearest first.
  std::vector<float> glows;
  glm::vec3 right = v.camRot * glm::vec3(1, 0, 0), up = v.camRot * glm::vec3(0, 1, 0);
  for (size_t k = 0; k < v.points.size() && k < kMaxGlows; ++k) {
    const ViewLight& pt = v.points[k];
    float size = std::min(2.5f, 0.3f + 0.06f * pt.range);
    glm::vec3 c = glm::min(pt.color, glm::vec3(1.5f));
    glm::vec3 r = right * size, u = up * size;
    glm::vec3 q[4] = {pt.pos - r - u, pt.pos + r - u, pt.pos + r + u, pt.pos - r + u};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k2 : {0, 1, 2, 0, 2, 3})
      glows.insert(glows.end(), {q[k2].x, q[k2].y, q[k2].z, uv[k2][0], uv[k2][1], c.r, c.g, c.b, 0.85f});
  }
  if (!glows.empty()) drawUnlit(v.viewProj, v.camPos, glows, textures_.get("glow").id, true, kFogDensity);
}

void WorldPass::drawStars(const glm::mat4& viewProj, glm::vec3 camPos, glm::quat camRot, glm::vec3 moonDir,
                          float farPlane, float fovDeg, int height) {
  // Far away, inside the far plane; sized to about one and a half pixels.
  const float r = farPlane * 0.9f;
  const float pixel = 2 * std::tan(std::clamp(fovDeg, 1.0f, 170.0f) * kDegToRad * 0.5f) /
                      static_cast<float>(std::max(1, height));
  glm::vec3 right = camRot * glm::vec3(1, 0, 0), up = camRot * glm::vec3(0, 1, 0);
  std::vector<float> v;
  v.reserve(kStars * 54);
  auto quadAt = [&](glm::vec3 dir, float half, glm::vec3 c, float a) {
    glm::vec3 p = camPos + dir * r, rr = right * half, uu = up * half;
    glm::vec3 q[4] = {p - rr - uu, p + rr - uu, p + rr + uu, p - rr + uu};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3})
      v.insert(v.end(), {q[k].x, q[k].y, q[k].z, uv[k][0], uv[k][1], c.r, c.g, c.b, a});
  };
  for (size_t i = 0; i < kStars; ++i) {
    // Directions spread over the upper sky, the same every frame.
    float u = hash01(static_cast<uint32_t>(i), 11), w = hash01(static_cast<uint32_t>(i), 12);
    float y = 0.04f + 0.96f * w * w;
    float az = u * 6.2831853f, ring = std::sqrt(std::max(0.0f, 1 - y * y));
    glm::vec3 dir(std::cos(az) * ring, y, std::sin(az) * ring);
    float b = 0.35f + 0.65f * hash01(static_cast<uint32_t>(i), 13);
    quadAt(dir, r * pixel * (0.6f + 0.5f * b), glm::vec3(0.9f, 0.92f, 1.0f) * b, 1);
  }
  drawUnlit(viewProj, camPos, v, textures_.get("glow").id, true, 0);
  v.clear();
  glm::vec3 m = glm::normalize(moonDir);
  quadAt(m, r * 0.16f, {0.22f, 0.24f, 0.32f}, 1);
  drawUnlit(viewProj, camPos, v, textures_.get("glow").id, true, 0);
  v.clear();
  quadAt(m, r * 0.035f, {1.0f, 0.97f, 0.86f}, 1);
  drawUnlit(viewProj, camPos, v, textures_.get("circle").id, false, 0);
}

void WorldPass::drawUnlit(const glm::mat4& viewProj, glm::vec3 camPos, const std::vector<float>& verts,
                          GLuint tex, bool additive, float fogDensity) {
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
  if (additive)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(unlitVao_);
  glBindBuffer(GL_ARRAY_BUFFER, unlitVbo_);
  // Fresh storage for every upload: the draws queued on the old data need not finish first.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 9));
}

}  // namespace sc

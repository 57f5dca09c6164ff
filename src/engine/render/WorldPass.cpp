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
#include "engine/render/WorldView.hpp"
#include "platform/LightSource.hpp"
#include "platform/LineStrip.hpp"
#include "platform/MeshView.hpp"
#include "platform/SceneObject.hpp"
#include "platform/SkinnedFigure.hpp"
#include "platform/ViewCamera.hpp"

namespace sc {

using namespace world;

namespace {

// A shader body of the 3D view, after the frame block it reads.
std::string withFrame(const char* body) { return std::string(shaders::kFrameBlock) + body; }

}  // namespace

WorldPass::WorldPass(TextureCache& textures, bool gles) : textures_(textures), gles_(gles) {
  // Programmes are built when first needed or by warmUp(), so that the first frame comes quickly.
  listPrimes();
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &skyVbo_);
  glBindVertexArray(skyVao_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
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
    if (!p->build("mesh", withFrame(shaders::kMeshVertex), withFrame(shaders::kMeshFragment), gles_, err,
                  defines))
      throw std::runtime_error(err);
    slot = std::move(p);
  }
  return *slot;
}

GlProgram& WorldPass::program(GlProgram& p, const char* name, const char* vertex, const char* fragment) {
  if (!p.id()) {
    std::string err;
    if (!p.build(name, withFrame(vertex), withFrame(fragment), gles_, err)) throw std::runtime_error(err);
  }
  return p;
}

GlProgram& WorldPass::skyProgram() {
  return program(sky_, "sky", shaders::kSkyVertex, shaders::kSkyFragment);
}
GlProgram& WorldPass::unlitProgram() {
  return program(unlit_, "unlit", shaders::kUnlitVertex, shaders::kUnlitFragment);
}
GlProgram& WorldPass::depthMergedProgram() {
  if (!depthMerged_.id()) {
    std::string err;
    if (!depthMerged_.build("depth", withFrame(shaders::kDepthVertex), withFrame(shaders::kDepthFragment),
                            gles_, err))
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
  } basics[] = {{&sky_, &WorldPass::skyProgram},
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
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteBuffers(1, &skyVbo_);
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
  count(GlPassCounters::Present);
  offscreen_.present(presentProgram(), emptyVao_, w, h, width, height);
}

void WorldPass::drawView(const SceneIndex& index, const Animator& poses, int width, int height, int target) {
  stats_ = Stats{};
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  state_.reset();
  count(GlPassCounters::Prime);
  prime(target);
  state_.reset();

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
  setFrame(v);
  gatherItems(index, v);
  occlude(v);
  batchItems(v);
  assignLights(v);
  uploadVisible(v);
  glEnable(GL_DEPTH_TEST);
  drawMerged(v);
  drawColour(v);
  drawLinesAndGlows(v);
  v.current = nullptr;  // the lines' programme is in use now
  drawOverlay(v);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  if (counters_) counters_->end();
}

void WorldPass::useMesh(View& v, GlProgram& prog, const LightSet& lights) {
  if (v.current != &prog) {
    v.current = &prog;
    prog.use();
  }
  const int slots = kLightVariants[lights.variant];
  // A programme keeps its uniforms: the lights are set only when they differ from its last.
  const size_t n = static_cast<size_t>(slots) * 4;
  auto last = lightsSet_.find(&prog);
  if (last != lightsSet_.end() && last->second.count == lights.count &&
      std::equal(lights.pos, lights.pos + n, last->second.pos) &&
      std::equal(lights.col, lights.col + n, last->second.col))
    return;
  lightsSet_[&prog] = lights;
  glUniform4fv(prog.at(Uniform::PointPos), slots, lights.pos);
  glUniform4fv(prog.at(Uniform::PointColor), slots, lights.col);
  glUniform1i(prog.at(Uniform::PointCount), lights.count);
}

void WorldPass::bindTextures(const GlTexture* main, const GlTexture* detail) {
  state_.texture(0, main->id);
  if (detail) state_.texture(1, detail->id);
}

void WorldPass::drawSky(View& v) {
  count(GlPassCounters::Sky);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  skyProgram().use();
  state_.culling(true, false);
  skyQuads(glm::inverse(v.viewProj));
  if (!skyVerts_.empty()) {
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skyVerts_.size() * sizeof(float)), skyVerts_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(skyVerts_.size() / 2));
  }
  count(GlPassCounters::Stars);
  drawStars(v.camPos, v.camRot, -v.lightDir, v.farPlane, v.fov, v.height);
  glDepthFunc(GL_LESS);
  v.current = nullptr;
}

void WorldPass::skyQuads(const glm::mat4& invViewProj) {
  // Where a box covers a cell, something is drawn in front of the sky there; below the horizon
  // the sky is the horizon's colour, which the view was cleared to. The rest, in runs of cells
  // along each row.
  skyVerts_.clear();
  const int cols = grid_.columns(), rows = grid_.rows();
  // A cell's edges as positions in the view (-1..1): whole blocks of pixels.
  const float cellX = 2.0f * OcclusionGrid::kCellPixels / static_cast<float>(grid_.width());
  const float cellY = 2.0f * OcclusionGrid::kCellPixels / static_cast<float>(grid_.height());
  // The view ray's height grows linearly across the picture: from three corners of it.
  auto rayY = [&](float x, float y) {
    glm::vec4 f = invViewProj * glm::vec4(x, y, 1, 1), n = invViewProj * glm::vec4(x, y, -1, 1);
    glm::vec3 d = glm::vec3(f) / f.w - glm::vec3(n) / n.w;
    return d.y / std::max(1e-9f, glm::length(d));
  };
  const float r00 = rayY(-1, -1), dx = rayY(1, -1) - r00, dy = rayY(-1, 1) - r00;
  // Up to a hair below the horizon, where the sky is still the horizon's colour to the last bit.
  constexpr float kBelow = -1e-3f;
  auto sky = [&](int x, int y) {
    if (grid_.covered(x, y)) return false;
    const float fx0 = std::min(1.0f, cellX * 0.5f * static_cast<float>(x));
    const float fx1 = std::min(1.0f, cellX * 0.5f * static_cast<float>(x + 1));
    const float fy0 = std::min(1.0f, cellY * 0.5f * static_cast<float>(y));
    const float fy1 = std::min(1.0f, cellY * 0.5f * static_cast<float>(y + 1));
    const float top = std::max({r00 + dx * fx0 + dy * fy1, r00 + dx * fx1 + dy * fy1,
                                r00 + dx * fx0 + dy * fy0, r00 + dx * fx1 + dy * fy0});
    return top > kBelow;
  };
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols;) {
      if (!sky(x, y)) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < cols && sky(end, y)) ++end;
      const float x0 = cellX * static_cast<float>(x) - 1,
                  x1 = std::min(1.0f, cellX * static_cast<float>(end) - 1);
      const float y0 = cellY * static_cast<float>(y) - 1,
                  y1 = std::min(1.0f, cellY * static_cast<float>(y + 1) - 1);
      skyVerts_.insert(skyVerts_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
      x = end;
    }
  }
}

void WorldPass::drawMerged(View& v) {
  // Their depth first, nearest first, then their colour: each of their pixels is shaded once.
  count(GlPassCounters::MergedDepth);
  depthMergedProgram().use();
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthFunc(GL_LESS);
  for (const auto& [distance, m] : v.town) {
    state_.culling(m->twoSided, false);
    town_.draw(*m);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  count(GlPassCounters::Merged);
  const GlTexture& white = textures_.white();
  for (size_t k = 0; k < v.town.size(); ++k) {
    const StaticTown::Mesh& m = *v.town[k].second;
    if (m.detail) noteDetail();
    Texturing texturing = m.detail ? WithDetail : m.texture == &white ? Untextured : MainTexture;
    useMesh(v, meshProgram(v.townLights[k].variant, false, texturing, true), v.townLights[k]);
    state_.culling(m.twoSided, false);
    bindTextures(m.texture, m.detail);
    town_.draw(m);
    ++stats_.batches;
    ++stats_.merged;
  }
  v.current = nullptr;
}

void WorldPass::drawColour(View& v) {
  // The opaque meshes, roughly front to back (sliceBatches), write their depth as they go: what
  // a nearer one has covered is not shaded again. (A depth pass ahead of them shaded a little
  // less, but had the GL go over every one of their pixels twice: docs/PERFORMANCE.md.)
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  count(GlPassCounters::Opaque);
  const GlTexture& white = textures_.white();
  for (size_t b = 0; b < v.batches.size(); ++b) {
    const ViewBatch& bt = v.batches[b];
    bool transparent = b >= v.opaqueBatches;
    if (b == v.opaqueBatches) {
      // The sky fills what the opaque meshes left, then the transparent ones go over it.
      drawSky(v);
      count(GlPassCounters::Clear);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    Texturing texturing = bt.detail ? WithDetail : bt.tex == &white ? Untextured : MainTexture;
    useMesh(v, meshProgram(v.batchLights[b].variant, transparent, texturing), v.batchLights[b]);
    state_.culling(bt.shape == ShapeKind::Plane || transparent, bt.mirrored);
    bindTextures(bt.tex, bt.detail);
    buffers_.draw(bt.shape, &visible_[bt.first], bt.count, bt.lod);
    ++stats_.batches;
  }
  if (v.opaqueBatches == v.batches.size()) drawSky(v);
  state_.culling(true, false);
}

void WorldPass::drawLinesAndGlows(const View& v) {
  count(GlPassCounters::Lines);
  if (!v.lines.empty()) drawUnlit(v.lines, textures_.white().id, false, kFogDensity);
  // The glow of every lit point light in view, nearest first.
  std::vector<float> glows;
  glm::vec3 right = v.camRot * glm::vec3(1, 0, 0), up = v.camRot * glm::vec3(0, 1, 0);
  for (size_t k = 0; k < v.points.size() && k < kMaxGlows; ++k) {
    const ViewLight& pt = v.points[k];
    float size = std::min(2.5f, 0.3f + 0.06f * pt.range);
    if (grid_.hidesBox(pt.pos - glm::vec3(size), pt.pos + glm::vec3(size))) continue;
    glm::vec3 c = glm::min(pt.color, glm::vec3(1.5f));
    glm::vec3 r = right * size, u = up * size;
    glm::vec3 q[4] = {pt.pos - r - u, pt.pos + r - u, pt.pos + r + u, pt.pos - r + u};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k2 : {0, 1, 2, 0, 2, 3})
      glows.insert(glows.end(), {q[k2].x, q[k2].y, q[k2].z, uv[k2][0], uv[k2][1], c.r, c.g, c.b, 0.85f});
  }
  count(GlPassCounters::Glows);
  if (!glows.empty()) drawUnlit(glows, textures_.get("glow").id, true, kFogDensity);
}

void WorldPass::drawStars(glm::vec3 camPos, glm::quat camRot, glm::vec3 moonDir, float farPlane, float fovDeg,
                          int height) {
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
  drawUnlit(v, textures_.get("glow").id, true, 0);
  v.clear();
  glm::vec3 m = glm::normalize(moonDir);
  quadAt(m, r * 0.16f, {0.22f, 0.24f, 0.32f}, 1);
  drawUnlit(v, textures_.get("glow").id, true, 0);
  v.clear();
  quadAt(m, r * 0.035f, {1.0f, 0.97f, 0.86f}, 1);
  drawUnlit(v, textures_.get("circle").id, false, 0);
}

void WorldPass::drawUnlit(const std::vector<float>& verts, GLuint tex, bool additive, float fogDensity) {
  GlProgram& unlit = unlitProgram();
  unlit.use();
  glUniform1f(unlit.at(Uniform::FogDensity), fogDensity);
  state_.texture(0, tex);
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

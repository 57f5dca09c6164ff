// The phases of one frame of the 3D view that work out what it draws: world
// matrices and the camera, the frame block, the lights and lines, the items in
// view and what the boxes in front hide, their batches and each batch's lights.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Animator.hpp"
#include "engine/render/MeshItem.hpp"
#include "engine/render/SceneIndex.hpp"
#include "engine/render/TextureCache.hpp"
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

// Whether `o` is `top` or below it.
bool under(const SceneObject* o, const SceneObject* top) {
  for (; o && top; o = o->parent())
    if (o == top) return true;
  return false;
}

glm::mat4 localMatrix(const Transform& t, const Pose* pose) {
  glm::mat4 m = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                glm::scale(glm::mat4(1), t.localScale());
  if (pose)
    m = m * glm::translate(glm::mat4(1), pose->offset) * glm::mat4_cast(pose->rotation) *
        glm::scale(glm::mat4(1), pose->scale);
  return m;
}

void put(float* out, glm::vec3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
  out[3] = 0;
}

}  // namespace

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

void WorldPass::setFrame(const View& v) {
  FrameValues f{};
  std::copy_n(glm::value_ptr(v.viewProj), 16, f.viewProj);
  std::copy_n(glm::value_ptr(glm::inverse(v.viewProj)), 16, f.invViewProj);
  put(f.cameraPos, v.camPos);
  put(f.lightDir, v.lightDir);
  put(f.lightColor, v.lightColor);
  put(f.skyAmbient, kSkyAmbient);
  put(f.groundAmbient, kGroundAmbient);
  put(f.fogColor, kHorizon);
  put(f.zenith, kZenith);
  f.fog[0] = kFogDensity * 1.4426950f;  // for exp2
  frame_.set(f);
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
      if (m.overlay) {
        v.overlay.push_back(it);
      } else if (m.transparent) {
        v.clear.push_back(it);
      } else {
        v.opaque.push_back(it);
        v.onScreen.push_back(onScreen);
      }
    }
  }
}

void WorldPass::occlude(View& v) {
  grid_.reset(v.viewProj, v.width, v.height);
  if (!occlusion_) return;
  // The big boxes first: what their faces cover, and how far.
  for (size_t k = 0; k < v.opaque.size(); ++k) {
    const ViewItem& it = v.opaque[k];
    if (it.shape != ShapeKind::Box || v.onScreen[k] < kOccluderPx) continue;
    grid_.addBox(glm::make_mat4(it.inst.model), v.camPos);
    ++stats_.occluders;
  }
  if (!stats_.occluders) return;
  for (auto* list : {&v.opaque, &v.clear})
    for (ViewItem& it : *list)
      if (grid_.hides(glm::make_mat4(it.inst.model))) {
        it.hidden = true;
        ++stats_.hidden;
      }
}

void WorldPass::batchItems(View& v) {
  sortItems(v.opaque, v.clear);
  instances_.clear();
  v.opaqueBatches = collectBatches(v.opaque, instances_, v.batches);
  collectBatches(v.clear, instances_, v.batches);
  notes_.clear();
  for (const auto* list : {&v.opaque, &v.clear})
    for (const ViewItem& it : *list) notes_.push_back({it.depth, it.radius, it.hidden});

  // The merged still meshes in view, nearest first; those of small parts only near by.
  for (const StaticTown::Mesh& m : town_.meshes()) {
    glm::vec3 nearest = glm::clamp(v.camPos, m.lo, m.hi);
    float distance = glm::length(nearest - v.camPos);
    if (distance > kFogGone || (m.nearOnly && distance > kNearDetail) || !v.frustum.seesBox(m.lo, m.hi) ||
        grid_.hidesBox(m.lo, m.hi))
      continue;
    v.town.emplace_back(distance, &m);
  }
  std::sort(v.town.begin(), v.town.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void WorldPass::uploadVisible(View& v) {
  // The batches and their lights were made with every item in view, hidden or not, so that the
  // lights each visible surface takes stay what they were.
  stats_.drawn -= stats_.hidden;
  sliceBatches(notes_, v.batches, v.batchLights, v.opaqueBatches);
  dropHidden(notes_, instances_, visible_, v.batches, v.batchLights, v.opaqueBatches);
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
  const GlTexture& white = textures_.white();
  for (ViewBatch& b : v.batches) {
    v.batchLights.push_back(take(b.lo, b.hi));
    b.programme = v.batchLights.back().variant * 3 + (b.detail          ? WithDetail
                                                      : b.tex == &white ? Untextured
                                                                        : MainTexture);
  }
}

}  // namespace sc

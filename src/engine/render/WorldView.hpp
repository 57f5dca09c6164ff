#pragma once
// What the phases of one frame of the 3D view (WorldPass) share: the look of
// the night and the record each phase hands on to the next.

#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/WorldPass.hpp"

namespace sc {

class SceneObject;
class ViewCamera;

namespace world {

inline const glm::vec3 kZenith{0.01f, 0.02f, 0.07f};
inline const glm::vec3 kHorizon{0.08f, 0.11f, 0.22f};
inline const glm::vec3 kDefaultMoon = glm::normalize(glm::vec3(0.45f, 0.55f, 0.7f));  // toward the moon
inline const glm::vec3 kMoonLight{0.42f, 0.47f, 0.62f};
inline const glm::vec3 kSkyAmbient{0.24f, 0.27f, 0.38f};
inline const glm::vec3 kGroundAmbient{0.12f, 0.12f, 0.17f};
inline constexpr float kFogDensity = 0.01f;
inline constexpr size_t kMaxGlows = 128;
// exp(-5.5) of a surface's colour is left past this distance: under one step of 8-bit colour.
inline constexpr float kFogGone = 5.5f / kFogDensity;
// Merged meshes of small parts (door handles, window frames, fixtures) are left out past this distance.
inline constexpr float kNearDetail = 120;
// Boxes at least this large on screen (radius, view pixels) hide what lies behind them.
inline constexpr float kOccluderPx = 12;

}  // namespace world

// What the phases of one frame's view hand on to each other.
struct WorldPass::View {
  int width = 1, height = 1;  // pixels
  const ViewCamera* camera = nullptr;
  size_t cameraIndex = 0;  // scene order
  glm::vec3 camPos{0}, camForward{0, 0, 1};
  std::vector<float> onScreen;  // per opaque item: its radius on screen, view pixels
  glm::quat camRot{1, 0, 0, 0};
  float farPlane = 1;
  float fov = 60;        // vertical, degrees, as this view's shape widens it
  glm::vec3 sightTo{0};  // what the camera keeps in sight, and how far round (0: nothing)
  float sightReach = 0;
  const SceneObject* sightSubject = nullptr;
  glm::mat4 viewProj{1};
  Frustum frustum{glm::mat4(1)};
  float pixelsPerUnit = 1;  // on screen at unit distance
  glm::vec3 lightDir = -world::kDefaultMoon, lightColor = world::kMoonLight;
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

}  // namespace sc
